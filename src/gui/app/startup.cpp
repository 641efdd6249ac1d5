#include "app/command_line.h"
#include "app/error_report.h"
#include "app/frm_main.h"
#include "app/plugin_place.h"
#include "app/program_names.h"
#include "app/window_placement.h"
#include "layout/window_layout.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/numbers.h"
#include "platform/system/registry.h"
#include "platform/system/text_codec.h"
#include "platform/system/units.h"

#include <QCheckBox>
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

bool FrmMain::Form_Load(const QStringList& arguments) {
    const QString settingsFile = SettingsFilePath();
    // Read once, after the migration and a first start's writing, then key by key.
    auto key = [this](const char* name) {
        m_unreadSettings.Read(QString::fromLatin1(name));
        return m_storedSettings.Text(QString::fromLatin1(name));
    };
    // What a save that was killed part-way left beside the settings file.
    RemoveLeftoverSaves(settingsFile);
    try {
        // The settings file's older name.
        const QString legacy = files.legacySettingsFile();
        if (IsNormalFile(legacy))
            RenameFile(legacy, settingsFile);

        // First run: place the window and write a settings file of defaults.
        if (!IsNormalFile(settingsFile)) {
            moveOuterTwips(FirstStartPlacement(outerWidthTwips(), outerHeightTwips()));
            settings.PluginPlace = 0;
            settings.PluginPath.clear();
            settings.NotDupRun = 0;
            SaveSettings();
        }

        m_storedSettings = SettingsFile::Read(settingsFile);
        // What the file holds, for the keys that an error may keep the sequence from reading.
        m_unreadSettings.Take(m_storedSettings);

        // A second instance.
        settings.NotDupRun = ReadSettingInt16(key("NotDupRun"));
        const bool another = m_instanceLock.AnotherInstanceRunning(services.executablePath);
        if (settings.NotDupRun == 1 && another) {
            m_refused = true;
            services.messageBoxes->Show(QStringLiteral("すでに起動していますよ！"),
                                        ProgramCaption(), MessageIcon::Critical);
            m_ended = true;
            return false;
        }

        // Window geometry. Only the top-left corner is tested against the screen.
        const QSize screen = ScreenSizePixels();
        moveOuterTwips(
            SavedPlacement(ReadSettingInt32(key("Xpos")), ReadSettingInt32(key("Ypos")),
                           ReadSettingInt32(key("Xsize")), ReadSettingInt32(key("Ysize")),
                           PixelsToTwipsX(screen.width()), PixelsToTwipsY(screen.height())));
        KeepOnScreen();
        ApplyResizeRule();

        // The three switches; a real change runs the switch's click handling.
        LayoutModel& model = m_layout->model();
        model.SetSwitch(LayoutModel::Switch::Center, ReadSettingInt16(key("Center")));
        model.SetSwitch(LayoutModel::Switch::KeepRatio, ReadSettingInt16(key("KeepRatio")));
        model.SetSwitch(LayoutModel::Switch::MaxPrint, ReadSettingInt16(key("MaxPrint")));

        // The saved printer, its device context and the paper preview.
        m_printerSettings.SelectSavedPrinter(key("PrinterName"));
        // A termination signal while the printer message was up: the program has ended.
        if (m_ended)
            return false;

        // The plug-in folder.
        settings.PluginPlace = ReadSettingInt16(key("PluginPlace"));
        settings.PluginPath = PluginFolderOf(settings.PluginPlace, key("PluginPath"));

        // The debug switch, before the plug-in scan so that a plug-in failing in the scan
        // is in the log.
        const CommandLine commandLine = ParseCommandLine(arguments);
        if (commandLine.debug) {
            debugLog.DebugMode = 1;
            if (IsNormalFile(debugLog.path()))
                DeleteFile(debugLog.path());
            m_c.lblDebugMode->setVisible(true);
            if (m_storedSettings.readAsShiftJis())
                debugLog.WriteDebugLog(
                    QStringLiteral("設定ファイル %1 はシステムの文字コード (%2) では読めないため、"
                                   "Shift_JIS (CP932) として読みました。")
                        .arg(DisplayText(settingsFile), QString::fromLatin1(SystemCodeSetName())));
        }

        // The plug-in catalogue, each plug-in asked in a host process of its own.
        HostPluginCalls plugins(AppPath(), &debugLog, services.pluginHostLimits);
        catalogue.BuildPluginTable(settings.PluginPath, plugins);

        // A picture named on the command line.
        if (!commandLine.path.isEmpty())
            OpenFile(commandLine.path);
    } catch (const Error& error) {
        m_unreadSettings.Stopped(SettingsKeyTexts(CurrentSettings()));
        ShowErrorReport(error, LocationLine(QStringLiteral("Form_Load")));
    }
    return true;
}

} // namespace quorrel
