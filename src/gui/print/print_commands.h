#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quorrel {

class DebugLog;
class DeviceContexts;
class Error;
class MessageBoxes;
class PictureImage;
class PrintedPictureBox;
class PrinterState;
class WindowLayout;
class JobWatch;

// What the printer commands use of the main window.
struct PrintWindow {
    QWidget* window = nullptr; // its caption names the print job
    PrinterState* printer = nullptr;
    DeviceContexts* deviceContexts = nullptr;
    MessageBoxes* messageBoxes = nullptr;
    DebugLog* debugLog = nullptr;
    PictureImage* imgPicture = nullptr;
    WindowLayout* layout = nullptr; // the paper preview and the rectangle's texts
    PrintedPictureBox* picPicture = nullptr;
    // The error report, with its location line.
    std::function<void(const Error&, const QString& locationLine)> showErrorReport;
    // The program's state file (the printers' calibrations); empty: none.
    QString stateFile;
};

// The PDF printer's output file: the picture's base name with ".pdf" in the user's documents
// folder, or in the home folder when there is no documents folder (a new account may have
// none; nothing is created for it); the program's caption stands in for a picture without a
// base name, or none.
QString DefaultPdfOutputFile(const QString& pictureFileName);

// The current printer in the window: chosen at start-up, changed by the printer-settings
// command (cmdPrinterProperty), and the paper preview that follows it.
class PrinterSettingsCommand {
  public:
    explicit PrinterSettingsCommand(const PrintWindow& window);

    // Start-up: the saved printer (or the default printer), its device context and its paper
    // in the preview; with no printer at all, the message that says so.
    void SelectSavedPrinter(QString name);
    // The printer dialog with the flags, then the preview of the (new) paper. False when the
    // dialog was cancelled or failed (the error report shows the failure).
    bool PrinterProperty(std::int32_t flags);
    // Brings the paper preview and the margin sliders into line with the current paper.
    void ShowPaper();

  private:
    const PrintWindow& m_window;
};

// The print command (cmdPrintout): the print dialog, then the picture on paper into the
// rectangle of the four texts.
class PrintCommand {
  public:
    explicit PrintCommand(const PrintWindow& window);
    ~PrintCommand();

    void cmdPrintout_Click();

  private:
    // After a print the window holds the picture as before it.
    void ReleasePrintedPicture();
    // After a print on a queue: what became of its job is told when the queue fails it.
    void WatchJob();
    // Why the print that just failed did, when the printer says (the file or the queue and the
    // cause); empty otherwise.
    QString FailureCause() const;

    const PrintWindow& m_window;
    std::vector<std::unique_ptr<JobWatch>> m_jobWatches;
};

// The printer calibration (cmdCalibration): its dialog for the current printer and paper,
// which prints the calibration sheet and keeps what the user measured in the state file.
class CalibrationCommand {
  public:
    explicit CalibrationCommand(const PrintWindow& window);

    void cmdCalibration_Click();
    // The calibration sheet over the current printer's whole printable area, uncorrected.
    void PrintCalibrationSheet();

  private:
    const PrintWindow& m_window;
};

} // namespace quorrel
