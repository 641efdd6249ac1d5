#pragma once

#include "app/frm_main.h"
#include "app/services.h"
#include "support/scripted_folder_browser.h"
#include "support/scripted_message_boxes.h"
#include "support/scripted_open_dialog.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace quorrel {
class QtPrinterDialogs;
}

namespace quorrel::test {

// Which printing services a program folder's window gets: the real ones (the CUPS queues that
// CUPS_SERVER names, and the PDF printer), or none, for the test to set.
enum class Printing { Real, SetByTest };

// A program folder of its own for one test, marked portable: the executable's path inside it
// (the settings file and the debug log go beside it), scripted message boxes, folder browser and
// open dialog, and a main window on demand.
class ProgramFolder {
  public:
    explicit ProgramFolder(Printing printing = Printing::Real);

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString executablePath() const { return file(QStringLiteral("Quorrel")); }
    QString settingsFile() const { return file(QStringLiteral("Quorrel.ini")); }

    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // The names of the files in the folder, hidden ones included, by name, without the mark.
    QStringList files() const;
    // A settings file with the given lines (joined by CR LF) under "[Option]".
    void writeSettings(const QByteArray& optionLines) const;

    Services& services() { return m_services; }
    ScriptedMessageBoxes& messages() { return *m_messages; }
    ScriptedFolderBrowser& folderBrowser() { return *m_folderBrowser; }
    ScriptedOpenDialogs& openDialogs() { return *m_openDialogs; }
    int endCount() const { return m_endCount; }

    // A main window on this folder (made once).
    FrmMain& window();

  private:
    QTemporaryDir m_dir;
    Services m_services;
    ScriptedMessageBoxes* m_messages;
    ScriptedFolderBrowser* m_folderBrowser;
    ScriptedOpenDialogs* m_openDialogs;
    QtPrinterDialogs* m_printerDialogs = nullptr; // the real dialogs, when given
    int m_endCount = 0;
    std::unique_ptr<FrmMain> m_window;
};

} // namespace quorrel::test
