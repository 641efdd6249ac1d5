#pragma once

#include "app/file_places.h"
#include "app/services.h"
#include "app/settings.h"
#include "layout/layout_controls.h"
#include "layout/switch_check_box.h"
#include "picture/plugin_catalogue.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/system/debug_log.h"
#include "platform/system/instance_lock.h"
#include "print/printer_state.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace quorrel {

class Error;
struct TwipsRect;
class PaperView;
class PictureBox;
class PictureImage;
class WindowLayout;

// frmMain: the program's main window. Left the paper preview, right the command column.
// Controls are public members under their design names so that handlers and tests reach them;
// those that hold the picture rectangle and the switches are the LayoutControls it is.
class FrmMain : public QWidget, public LayoutControls {
    Q_OBJECT
  public:
    explicit FrmMain(Services& services, QWidget* parent = nullptr);
    ~FrmMain() override;

    // --- controls -----------------------------------------------------------------------
    // The switches, sliders and text boxes of the rectangle, picPaper, imgPicture and
    // lblPaperSize come from LayoutControls.
    QWidget* picBack = nullptr;
    PictureBox* picPicture = nullptr;
    QGroupBox* fraCommand = nullptr;
    QPushButton* cmdFileOpen = nullptr;
    QPushButton* cmdPrinterProperty = nullptr;
    QPushButton* cmdPrintout = nullptr;
    QPushButton* cmdOption = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblDebugMode = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLabel*, 4> Label6{};

    // --- subsystem state owned by the window ----------------------------------------------
    Services& services;
    ProgramFiles files;   // the program's folder, where settings and debug log go
    AppSettings settings; // NotDupRun, PluginPlace, PluginPath
    DebugLog debugLog;    // DebugMode and debug.log
    PrinterState printer; // MyPrinter, bytDevMode
    PluginCatalogue catalogue;
    WindowLayout* layout = nullptr;
    // The file name of the picture last opened (the caption names it too), from which the PDF
    // printer suggests its output file; empty before the first.
    QString pictureFileName;

    // --- start-up and shutdown ------------------------------------------------------------
    // The start-up sequence on the program's arguments (without the program's own path).
    // Returns false when the program must end at once (a refused second instance); the window
    // is then not shown.
    bool Form_Load(const QStringList& arguments);
    // Shutdown: release the printer, rewrite the settings file, end the program.
    void cmdExit_Click();
    bool ended() const { return m_ended; }
    bool refused() const { return m_refused; }
    // A termination signal, in whatever state the program is: the shutdown steps, once; a
    // start that is being refused as a second instance ends without writing anything.
    void EndOnSignal();

    // Opens a picture file and lays it out on the paper.
    void OpenFile(const QString& path);
    // The warning for a file that no decoder reads.
    void ShowUnsupportedFormat();
    // The open command: the file-open dialog filtered to every picture format, then OpenFile.
    void cmdFileOpen_Click();
    // cmdDIALOG: the file-open dialog's control; it keeps the file chosen last.
    CommonDialog cmdDIALOG;

    // The printer-settings command: the print-setup dialog, then the paper preview.
    bool PrinterProperty(std::int32_t flags);
    // The print command: the print dialog, then the picture on paper.
    void cmdPrintout_Click();
    // The options command: the options dialog, modal and without an owner window, on the
    // settings in memory.
    void cmdOption_Click();
    // Brings the paper preview and the margin sliders into line with the current paper.
    void ShowPaper();

    // The program's folder ("/"-terminated) and its settings file.
    QString AppPath() const;
    QString SettingsFilePath() const;
    // Writes the fourteen lines from the current state.
    void SaveSettings();

    // The five-line error report for a failure, shown and copied to the clipboard.
    void ShowErrorReport(const Error& error, const QString& locationLine);

    // Outer window geometry in twips (frame and caption included).
    double outerLeftTwips() const;
    double outerTopTwips() const;
    double outerWidthTwips() const;
    double outerHeightTwips() const;
    void moveOuterTwips(double left, double top, double width, double height);
    void moveOuterTwips(const TwipsRect& place);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void CreateControls();
    void ApplyResizeRule();
    // Ends a print's hold on the picture: the holder's copy and any full bitmap it decoded.
    void ReleasePrintedPicture();
    // The printer at start-up (the saved one, or the default) and its release at shutdown.
    void SelectSavedPrinter(QString name);
    void ReleasePrinter();
    // Connects the printer commands' buttons (called once by the constructor).
    void ConnectPrinterCommands();
    // Connects the open command and makes the five drop targets (called once).
    void ConnectPictureCommands();

    // What the settings file names for the next start, from the current state.
    SettingsValues CurrentSettings() const;

    InstanceLock m_instanceLock;
    // The settings file as the start-up read it: its code set and bytes go into the save.
    SettingsFile m_storedSettings;
    UnreadSettings m_unreadSettings;
    bool m_ended = false;
    bool m_refused = false; // the start is refused as a second instance
    // The outer size asked for before the window manager framed the window, and the client
    // size set for it then; the frame comes off once it is known.
    void TakeOffKnownFrame();
    QSize outerSize() const;
    QSize m_pendingOuterSize;
    QSize m_pendingClientSize;
};

} // namespace quorrel
