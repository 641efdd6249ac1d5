#pragma once

#include "support/running_program.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace quorrel::test {

// The window's program copied from the build's program folder into a folder of the test's own,
// with what marks the build's folder portable, so that its settings file and debug log stay in
// that folder; beside it a home folder (with a private runtime folder) for the program to run in.
class PortableCopy {
  public:
    // binFolder: the build's program folder, which holds Quorrel and its portable mark.
    explicit PortableCopy(const QString& binFolder);

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString folder() const { return m_dir.filePath(QStringLiteral("program")); }
    QString file(const QString& name) const { return folder() + u'/' + name; }
    QString executable() const { return file(QStringLiteral("Quorrel")); }

    // Starts the program on the offscreen platform; extra: variables set for it besides.
    std::unique_ptr<RunningProgram> start(const QStringList& arguments,
                                          const QProcessEnvironment& extra = {}) const;

  private:
    QTemporaryDir m_dir;
};

} // namespace quorrel::test
