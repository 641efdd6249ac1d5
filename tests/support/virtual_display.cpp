#include "support/virtual_display.h"
#include "support/bounded_wait.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

namespace quorrel::test {
namespace {

QByteArray RunOnDisplay(const QString& display, const QString& program,
                        const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // A tool on the display ends within moments; one that hangs is killed.
    FinishWithin(process, 60000);
    return process.readAllStandardOutput();
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    // Xvfb picks a free display number itself and writes it once it accepts clients.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(30000))
        return;
    // A server that has not named its display within half a minute is taken as one that does
    // not come up (a limit on a hang).
    QByteArray number;
    for (int i = 0; i < 30 && !number.contains('\n') && m_server.state() == QProcess::Running;
         ++i) {
        m_server.waitForReadyRead(1000);
        number += m_server.readAllStandardOutput();
    }
    if (number.contains('\n'))
        m_name = u':' + QString::fromLatin1(number.trimmed());
}

VirtualDisplay::~VirtualDisplay() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        FinishWithin(m_server, 10000);
    }
}

QStringList VirtualDisplay::windowNames() const {
    const QString tree = QString::fromUtf8(RunOnDisplay(
        m_name, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}));
    QStringList names;
    static const QRegularExpression named(QStringLiteral(R"re(0x[0-9a-f]+ "([^"]*)")re"));
    for (auto match = named.globalMatch(tree); match.hasNext();)
        names.append(match.next().captured(1));
    return names;
}

QImage VirtualDisplay::screenshot() const {
    return QImage::fromData(
        RunOnDisplay(m_name, QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}),
        "PNG");
}

} // namespace quorrel::test
