#pragma once

#include "app/file_places.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/startup_command.h"
#include "layout/layout_controls.h"
#include "layout/switch_check_box.h"
#include "picture/file_open_command.h"
#include "picture/picture_commands.h"
#include "picture/plugin_catalogue.h"
#include "platform/system/debug_log.h"
#include "platform/system/instance_lock.h"
#include "print/print_commands.h"
#include "print/printer_state.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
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
class PrintedPictureBox;
class PictureImage;
class WindowLayout;

// frmMain: the program's main window. Left the paper preview, right the command column.
// The controls are its own; each is reached under its design name. The layout's controls show
// the window's LayoutModel (WindowLayout); the commands are objects of their own, each in the
// folder of its subsystem, over the parts of the window they use.
class FrmMain : public QWidget {
    Q_OBJECT
  public:
    explicit FrmMain(Services& services, QWidget* parent = nullptr);
    ~FrmMain() override;

    // --- controls -----------------------------------------------------------------------
    QWidget* picBack() const { return m_c.picBack; }
    PaperView* picPaper() const { return m_c.picPaper; }
    PictureImage* imgPicture() const { return m_c.imgPicture; }
    PrintedPictureBox* picPicture() const { return m_c.picPicture; }
    QGroupBox* fraCommand() const { return m_c.fraCommand; }
    QPushButton* cmdFileOpen() const { return m_c.cmdFileOpen; }
    QPushButton* cmdPrinterProperty() const { return m_c.cmdPrinterProperty; }
    QPushButton* cmdPrintout() const { return m_c.cmdPrintout; }
    QPushButton* cmdOption() const { return m_c.cmdOption; }
    QPushButton* cmdExit() const { return m_c.cmdExit; }
    QPushButton* cmdCalibration() const { return m_c.cmdCalibration; }
    QLabel* lblPrinterName() const { return m_c.lblPrinterName; }
    QLabel* lblResolution() const { return m_c.lblResolution; }
    QLabel* lblDebugMode() const { return m_c.lblDebugMode; }
    QLabel* lblPaperSize() const { return m_c.lblPaperSize; }
    QCheckBox* chkCenter() const { return m_c.chkCenter; }
    QCheckBox* chkKeepRatio() const { return m_c.chkKeepRatio; }
    QCheckBox* chkMaxPrint() const { return m_c.chkMaxPrint; }
    QScrollBar* sclPicX() const { return m_c.sclPicX; }
    QScrollBar* sclPicY() const { return m_c.sclPicY; }
    QScrollBar* sclPicW() const { return m_c.sclPicW; }
    QScrollBar* sclPicH() const { return m_c.sclPicH; }
    QLineEdit* txtPicX() const { return m_c.txtPicX; }
    QLineEdit* txtPicY() const { return m_c.txtPicY; }
    QLineEdit* txtPicW() const { return m_c.txtPicW; }
    QLineEdit* txtPicH() const { return m_c.txtPicH; }
    QLabel* Label1() const { return m_c.Label1; }
    QLabel* Label2() const { return m_c.Label2; }
    QLabel* Label3() const { return m_c.Label3; }
    QLabel* Label4() const { return m_c.Label4; }
    const std::array<QLabel*, 4>& Label6() const { return m_c.Label6; }
    // The layout's controls as a view of the window's LayoutModel.
    WindowLayout& layout() const { return *m_layout; }

    // --- subsystem state owned by the window ----------------------------------------------
    Services& services() const { return m_services; }
    const ProgramFiles& files() const { return m_files; } // settings file and debug log folder
    AppSettings& settings() { return m_settings; }        // NotDupRun, PluginPlace, PluginPath
    DebugLog& debugLog() { return m_debugLog; }           // DebugMode and debug.log
    PrinterState& printer() { return m_printer; }         // MyPrinter, bytDevMode
    PluginCatalogue& catalogue() { return m_catalogue; }
    // The file name of the picture last opened (the caption names it too), from which the PDF
    // printer suggests its output file; empty before the first.
    const QString& pictureFileName() const { return m_pictureFileName; }

    // --- start-up and shutdown ------------------------------------------------------------
    // The start-up sequence on the program's arguments (without the program's own path).
    // Returns false when the program must end at once (a refused second instance); the window
    // is then not shown.
    bool Form_Load(const QStringList& arguments);
    // A decode of the picture named on the command line, started before the window was built,
    // for the start-up's load to take (DecodeAhead).
    void TakeEarlyDecode(EarlyDecode early) { m_early = std::move(early); }
    // Shutdown: release the printer, rewrite the settings file, end the program.
    void cmdExit_Click();
    bool ended() const { return m_ended; }
    bool refused() const { return m_refused; }
    // A termination signal, in whatever state the program is: the shutdown steps, once; a
    // start that is being refused as a second instance ends without writing anything.
    void EndOnSignal();

    // --- the commands, each an object of its own ----------------------------------------
    // Opens a picture file and lays it out on the paper.
    void OpenFile(const QString& path) { quorrel::OpenFile(m_pictureWindow, path); }
    // The open command: the file-open dialog filtered to every picture format, then OpenFile.
    void cmdFileOpen_Click() { m_fileOpen.cmdFileOpen_Click(); }

    // The printer-settings command: the print-setup dialog, then the paper preview.
    bool PrinterProperty(std::int32_t flags) { return m_printerSettings.PrinterProperty(flags); }
    // The print command: the print dialog, then the picture on paper.
    void cmdPrintout_Click() { m_print.cmdPrintout_Click(); }
    // The options command: the options dialog, modal and without an owner window, on the
    // settings in memory.
    void cmdOption_Click();
    // Brings the paper preview and the margin sliders into line with the current paper.
    void ShowPaper() { m_printerSettings.ShowPaper(); }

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
    Services& m_services;
    ProgramFiles m_files;
    AppSettings m_settings;
    DebugLog m_debugLog;
    PrinterState m_printer;
    PluginCatalogue m_catalogue;
    QString m_pictureFileName;

    void CreateControls();
    void ApplyResizeRule();
    // Connects the commands' buttons and makes the five drop targets (called once).
    void ConnectCommands();
    // The current printer's name and the picture's resolution at the rectangle's size.
    void ShowPictureInfo();
    void ConnectCommand(QPushButton* button, const std::function<void()>& command);

    // What the settings file names for the next start, from the current state.
    SettingsValues CurrentSettings() const;

    // The controls: those that show the layout, and the others.
    struct Controls : LayoutControls {
        QWidget* picBack = nullptr;
        PrintedPictureBox* picPicture = nullptr;
        QGroupBox* fraCommand = nullptr;
        QPushButton* cmdFileOpen = nullptr;
        QPushButton* cmdPrinterProperty = nullptr;
        QPushButton* cmdPrintout = nullptr;
        QPushButton* cmdOption = nullptr;
        QPushButton* cmdExit = nullptr;
        QPushButton* cmdCalibration = nullptr;
        QLabel* lblPrinterName = nullptr; // the current printer
        QLabel* lblResolution = nullptr;  // the picture's pixels and its resolution on paper
        QLabel* lblDebugMode = nullptr;
        QLabel* Label1 = nullptr;
        QLabel* Label2 = nullptr;
        QLabel* Label3 = nullptr;
        QLabel* Label4 = nullptr;
        std::array<QLabel*, 4> Label6{};
    };
    Controls m_c;
    WindowLayout* m_layout = nullptr;
    // The commands and the parts of the window each works on.
    PictureWindow m_pictureWindow;
    FileOpenCommand m_fileOpen;
    PrintWindow m_printWindow;
    PrinterSettingsCommand m_printerSettings;
    PrintCommand m_print;
    CalibrationCommand m_calibration;
    StartupWindow m_startupWindow;
    StartupCommand m_startup;
    EarlyDecode m_early;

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
    // Makes the window smaller where it would reach past the screen that holds its corner.
    void KeepOnScreen();
    QSize m_pendingOuterSize;
    QSize m_pendingClientSize;
};

} // namespace quorrel
