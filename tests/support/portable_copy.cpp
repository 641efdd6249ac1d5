/*
 * Lays out a throwaway program folder and home folder, then starts the copied executable with an
 * environment built around that home.
 */
#include "support/portable_copy.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace quorrel::test {

PortableCopy::PortableCopy(const QString& binFolder) {
    EXPECT_TRUE(QDir().mkpath(home()));
    EXPECT_TRUE(QDir().mkpath(folder()));
    for (const QString& name : {QStringLiteral("Quorrel"), QStringLiteral("portable")})
        EXPECT_TRUE(QFile::copy(binFolder + u'/' + name, file(name))) << name.toStdString();
}

std::unique_ptr<RunningProgram> PortableCopy::start(const QStringList& arguments,
                                                    const QProcessEnvironment& extra) const {
    QProcessEnvironment env = ProgramEnvironment(home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so a variable in extra replaces one of the same name set above,
    // QT_QPA_PLATFORM included.
    env.insert(extra);
    return std::make_unique<RunningProgram>(executable(), arguments, env);
}

} // namespace quorrel::test
