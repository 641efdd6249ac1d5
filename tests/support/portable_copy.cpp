/*
 * Lays out a runnable copy of the program in a temporary folder and starts it with a home of its
 * own. A folder or copy that fails is reported as a test failure, but construction goes on. The
 * object must outlive the programs it starts, since its folder is removed with it.
 */
#include "support/portable_copy.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace quorrel::test {

PortableCopy::PortableCopy(const QString& binFolder) {
    const QString runtime = home() + QStringLiteral("/runtime");
    EXPECT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir().mkpath(folder()));
    for (const QString& name : {QStringLiteral("Quorrel"), QStringLiteral("portable")})
        EXPECT_TRUE(QFile::copy(binFolder + u'/' + name, file(name))) << name.toStdString();
}

std::unique_ptr<RunningProgram> PortableCopy::start(const QStringList& arguments,
                                                    const QProcessEnvironment& extra) const {
    QProcessEnvironment env = ProgramEnvironment(home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so extra can replace even QT_QPA_PLATFORM.
    env.insert(extra);
    return std::make_unique<RunningProgram>(executable(), arguments, env);
}

} // namespace quorrel::test
