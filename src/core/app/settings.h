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

// The folder of an executable with exactly one trailing "/".
QString AppPathOf(const QString& executablePath);
// AppPath + the executable's name without its extension + ".ini".
QString SettingsFilePathOf(const QString& executablePath);

// One value of the settings file: at most 254 bytes, empty when missing.
QString ReadSetting(const QString& settingsFile, const QString& section, const QString& key);

// The exact bytes of the settings file for the given values: fourteen CR LF lines in the
// system code set.
QByteArray SettingsFileBytes(const SettingsValues& values);
// Writes them; a failure throws quorrel::Error and leaves an existing file whole.
void SaveSettingsFile(const QString& settingsFile, const SettingsValues& values);

// Reads a text (type 1) or 32-bit number (type 4) from the registry stand-in; every failure
// gives defaultValue. Texts longer than 255 bytes are not read.
inline constexpr std::int32_t REG_SZ = 1;
inline constexpr std::int32_t REG_DWORD = 4;
QString ReadRegistryString(std::uint32_t rootKey, const QString& subKey, const QString& valueName,
                           std::int32_t valueType, const QString& defaultValue);
std::int32_t ReadRegistryNumber(std::uint32_t rootKey, const QString& subKey,
                                const QString& valueName, std::int32_t defaultValue);

// Where the image viewer records its plug-in folder.
inline const char* const SusiePluginKey = "Software\\Holvardi\\Susie\\Plug-in";

} // namespace quorrel
