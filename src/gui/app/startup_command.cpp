#include "app/startup_command.h"

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/file_places.h"
#include "app/plugin_place.h"
#include "app/program_names.h"
#include "app/services.h"
#include "app/window_placement.h"
#include "layout/layout_model.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "picture/plugin_host_process.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/instance_lock.h"
#include "platform/system/numbers.h"
#include "platform/system/registry.h"
#include "platform/system/text_codec.h"
#include "platform/system/units.h"
#include "print/print_commands.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace quorrel {
namespace {

QSize ScreenSizePixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

StartupCommand::StartupCommand(const StartupWindow& window) : m_window(window) {}

bool StartupCommand::Form_Load(const QStringList& arguments) {
    const StartupWindow& w = m_window;
    AppSettings& settings = *w.settings;
    const QString settingsFile = w.files->settingsFile;
    // Read once, after the migration and a first start's writing, then key by key.
    auto key = [&w](const char* name) {
        w.unreadSettings->Read(QString::fromLatin1(name));
        return w.storedSettings->Text(QString::fromLatin1(name));
    };
    // What a save that was killed part-way left beside the settings file.
    RemoveLeftoverSaves(settingsFile);
    try {
        // The settings file's older name.
        const QString legacy = w.files->legacySettingsFile();
        if (IsNormalFile(legacy))
            RenameFile(legacy, settingsFile);

        // First run: place the window and write a settings file of defaults.
        if (!IsNormalFile(settingsFile)) {
            const QSizeF outer = w.outerSizeTwips();
            w.moveOuterTwips(FirstStartPlacement(outer.width(), outer.height()));
            settings.PluginPlace = 0;
            settings.PluginPath.clear();
            settings.NotDupRun = 0;
            w.saveSettings();
        }

        *w.storedSettings = SettingsFile::Read(settingsFile);
        // What the file holds, for the keys that an error may keep the sequence from reading.
        w.unreadSettings->Take(*w.storedSettings);

        // A second instance.
        settings.NotDupRun = ReadSettingInt16(key("NotDupRun"));
        const bool another = w.instanceLock->AnotherInstanceRunning(w.services->executablePath);
        if (settings.NotDupRun == 1 && another) {
            *w.refused = true;
            w.services->messageBoxes->Show(QStringLiteral("すでに起動していますよ！"),
                                           ProgramCaption(), MessageIcon::Critical);
            *w.ended = true;
            return false;
        }

        // Window geometry. Only the top-left corner is tested against the screen.
        const QSize screen = ScreenSizePixels();
        w.moveOuterTwips(
            SavedPlacement(ReadSettingInt32(key("Xpos")), ReadSettingInt32(key("Ypos")),
                           ReadSettingInt32(key("Xsize")), ReadSettingInt32(key("Ysize")),
                           PixelsToTwipsX(screen.width()), PixelsToTwipsY(screen.height())));
        w.keepOnScreen();

        // The three switches; a real change runs the switch's click handling.
        LayoutModel& model = *w.layout;
        model.SetSwitch(LayoutModel::Switch::Center, ReadSettingInt16(key("Center")));
        model.SetSwitch(LayoutModel::Switch::KeepRatio, ReadSettingInt16(key("KeepRatio")));
        model.SetSwitch(LayoutModel::Switch::MaxPrint, ReadSettingInt16(key("MaxPrint")));

        // The saved printer, its device context and the paper preview.
        w.printerSettings->SelectSavedPrinter(key("PrinterName"));
        // A termination signal while the printer message was up: the program has ended.
        if (*w.ended)
            return false;

        // The plug-in folder.
        settings.PluginPlace = ReadSettingInt16(key("PluginPlace"));
        settings.PluginPath = PluginFolderOf(settings.PluginPlace, key("PluginPath"));

        // The debug switch, before the plug-in scan so that a plug-in failing in the scan
        // is in the log.
        const CommandLine commandLine = ParseCommandLine(arguments);
        DebugLog& debugLog = *w.debugLog;
        if (commandLine.debug) {
            debugLog.DebugMode = 1;
            if (IsNormalFile(debugLog.path()))
                DeleteFile(debugLog.path());
            w.lblDebugMode->setVisible(true);
            if (w.storedSettings->readAsShiftJis())
                debugLog.WriteDebugLog(
                    QStringLiteral("設定ファイル %1 はシステムの文字コード (%2) では読めないため、"
                                   "Shift_JIS (CP932) として読みました。")
                        .arg(DisplayText(settingsFile), QString::fromLatin1(SystemCodeSetName())));
        }

        // The plug-in catalogue, each plug-in asked in a host process of its own.
        HostPluginCalls plugins(w.files->programFolder, &debugLog, w.services->pluginHostLimits);
        w.catalogue->BuildPluginTable(settings.PluginPath, plugins);

        // A picture named on the command line.
        if (!commandLine.path.isEmpty())
            w.openFile(commandLine.path);
    } catch (const Error& error) {
        w.unreadSettings->Stopped(SettingsKeyTexts(w.currentSettings()));
        w.showErrorReport(error, LocationLine(QStringLiteral("Form_Load")));
    }
    return true;
}

} // namespace quorrel
