#pragma once

#include <QTemporaryDir>

namespace quorrel::test {

// A home folder and XDG folders of the test executable's own, made afresh in the system's
// temporary folder for the whole run and removed at its end. Nothing a test or Qt writes (a file
// dialog's history, caches) lands in the home of whoever runs the tests, no dialog shows that
// home's files (the clone may well sit in it), and executables that run at the same time never
// share a file there. The programs that tests start inherit it, unless they are given their own.
class TestHome {
  public:
    TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

  private:
    QTemporaryDir m_dir;
};

} // namespace quorrel::test
