#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quorrel {

// The in-memory settings that no control or record of another subsystem holds.
struct AppSettings {
    std::int16_t NotDupRun = 0;
    std::int16_t PluginPlace = 0;
    QString PluginPath;
};

// Everything the settings file stores, in the order it is written.
struct SettingsValues {
    float xpos = 0, ypos = 0, xsize = 0, ysize = 0; // twips
    std::int16_t center = 0, keepRatio = 0, maxPrint = 0;
    std::int16_t pluginPlace = 0;
    QString pluginPath;
    std::int16_t notDupRun = 0;
    QString printerName;
};

// One value of the settings file: at most 254 bytes, empty when missing.
QString ReadSetting(const QString& settingsFile, const QString& section, const QString& key);

// The exact bytes of the settings file for the given values: fourteen CR LF lines in the
// system code set.
QByteArray SettingsFileBytes(const SettingsValues& values);
// Writes them; a failure throws quorrel::Error and leaves
// an existing file whole.
void SaveSettingsFile(const QString& settingsFile, const SettingsValues& values);

} // namespace quorrel
