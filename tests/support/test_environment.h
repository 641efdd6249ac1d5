#pragma once

#include <QTemporaryDir>

namespace quorrel::test {

// What every test executable sets before its first test, so that no answer depends on the
// machine or on whoever runs the tests, for the tests and for the programs they start:
// - the registry stand-in reads a file that cannot exist: neither the user's nor the machine's
//   records are read, nor the bundled plug-ins taken for a recorded folder (a test that needs a
//   record sets its own);
// - the locale is C.UTF-8 (LANG, with every LC_ variable and LANGUAGE removed): numbers, texts
//   and the tools' messages are the same on every machine, and a test that needs another
//   locale for a program it starts sets that program's LANG;
// - no desktop portal, as there is no desktop session (QT_NO_XDG_DESKTOP_PORTAL): Qt 6.8 asks
//   the portal for its version as it starts and leaks the watcher of that call when the
//   program ends before the answer, as the programs that tests start often do (LeakSanitizer
//   reports it, and no suppression can name it: Qt's frames, without frame pointers, end the
//   allocations' stacks);
// - a home folder and XDG folders of its own, made afresh in the system's temporary folder and
//   removed at the end: nothing a test or Qt writes (a file dialog's history, caches) lands in
//   the home of whoever runs the tests, no dialog shows that home's files (the clone may well
//   sit in it), and executables that run at the same time never share a file there.
class TestEnvironment {
  public:
    TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

  private:
    QTemporaryDir m_home;
};

} // namespace quorrel::test
