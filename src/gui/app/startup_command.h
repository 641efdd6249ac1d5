#pragma once

#include "app/settings.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;

namespace quorrel {

class DebugLog;
class Error;
class InstanceLock;
class LayoutModel;
class PluginCatalogue;
class PrinterSettingsCommand;
struct ProgramFiles;
struct Services;
struct TwipsRect;

// What the start-up uses of the main window and sets in it.
struct StartupWindow {
    Services* services = nullptr;
    const ProgramFiles* files = nullptr;
    AppSettings* settings = nullptr; // NotDupRun, PluginPlace, PluginPath
    DebugLog* debugLog = nullptr;
    PluginCatalogue* catalogue = nullptr;
    InstanceLock* instanceLock = nullptr;
    // The settings file as the start-up read it, and what of it no step has read yet.
    SettingsFile* storedSettings = nullptr;
    UnreadSettings* unreadSettings = nullptr;
    LayoutModel* layout = nullptr; // the three switches
    PrinterSettingsCommand* printerSettings = nullptr;
    QLabel* lblDebugMode = nullptr;
    bool* refused = nullptr; // set when the start is refused as a second instance
    bool* ended = nullptr;   // set once the program has ended
    // The outer window in twips: its size, and a move in one step.
    std::function<QSizeF()> outerSizeTwips;
    std::function<void(const TwipsRect&)> moveOuterTwips;
    // After a saved placement: the window kept on its screen, then the minimum-size rule.
    std::function<void()> keepOnScreen;
    // Writes the settings file from the current state.
    std::function<void()> saveSettings;
    // What the settings file would name from the current state.
    std::function<SettingsValues()> currentSettings;
    std::function<void(const QString& path)> openFile;
    // The error report, with its location line.
    std::function<void(const Error&, const QString& locationLine)> showErrorReport;
};

// The start-up sequence (the main window's load): the settings file migrated and read, a
// second instance refused when so configured, the window placed, the switches restored, the
// saved printer and its paper, the plug-in folder and catalogue, then the command line (the
// debug switch and a picture to open). One error handler around it all: a failure shows the
// report for "Form_Load" and the window opens in the state reached.
class StartupCommand {
  public:
    explicit StartupCommand(const StartupWindow& window);

    // The sequence on the program's arguments (without the program's own path). False when
    // the program must end at once (a refused second instance, or a termination signal while
    // the printer message was up); the window is then not shown.
    bool Form_Load(const QStringList& arguments);

  private:
    const StartupWindow& m_window;
};

} // namespace quorrel
