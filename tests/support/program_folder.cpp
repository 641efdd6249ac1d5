/*
 * Sets up a main window's services around a temporary folder, with scripted dialogs that a test
 * can fill and inspect. The services own those dialogs; the plain pointers kept here stay valid
 * only while the services hold them. The window is built from the services on first use, so
 * whatever its construction depends on must be set before that.
 */
#include "support/program_folder.h"

#include "app/file_places.h"
#include "platform/qt_printer_dialogs.h"

#include <QDir>
#include <QFile>

namespace quorrel::test {

ProgramFolder::ProgramFolder(Printing printing) {
    auto messages = std::make_unique<ScriptedMessageBoxes>();
    // Taken before the move below, which leaves the local pointer empty.
    m_messages = messages.get();
    m_services.executablePath = executablePath();
    // A portable program folder, as the build's: settings file and debug log beside the program.
    write(QString::fromLatin1(PortableMarkName), "portable\n");
    m_services.messageBoxes = std::move(messages);
    auto folderBrowser = std::make_unique<ScriptedFolderBrowser>();
    m_folderBrowser = folderBrowser.get();
    m_services.folderBrowser = std::move(folderBrowser);
    auto openDialogs = std::make_unique<ScriptedOpenDialogs>();
    m_openDialogs = openDialogs.get();
    m_services.openDialogs = std::move(openDialogs);
    // Only counts the request, so the test process runs on and can check endCount().
    m_services.endProgram = [this] { ++m_endCount; };
    if (printing == Printing::Real)
        m_printerDialogs = &UseRealPrinting(m_services);
}

void ProgramFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QStringList ProgramFolder::files() const {
    // Without QDir::Hidden, files whose names start with a dot would be missed.
    QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(QString::fromLatin1(PortableMarkName));
    return names;
}

QByteArray ProgramFolder::read(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramFolder::writeSettings(const QByteArray& optionLines) const {
    // "A=1" is written as "[Option]", CR LF, "A=1", CR LF.
    write(QStringLiteral("Quorrel.ini"), "[Option]\r\n" + optionLines + "\r\n");
}

FrmMain& ProgramFolder::window() {
    if (!m_window) {
        m_window = std::make_unique<FrmMain>(m_services);
        // Real dialogs open over the window, unless a test has put others in their place.
        if (m_printerDialogs && m_services.printerDialogs.get() == m_printerDialogs)
            m_printerDialogs->setOwner(m_window.get());
    }
    return *m_window;
}

} // namespace quorrel::test
