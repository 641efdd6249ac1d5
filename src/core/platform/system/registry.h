#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A read-only stand-in for the per-user registry of the program's home platform. Its records
// are INI files, one section per key path, for example:
//
//     [Software\Holvardi\Susie\Plug-in]
//     Path=/opt/picture-plugins
//
// A value is looked up, first match wins, in
//   1. the user's own record, $XDG_CONFIG_HOME/Quorrel/registry.ini
//      (~/.config/Quorrel/registry.ini when XDG_CONFIG_HOME is not set);
//   2. the machine-wide records, Quorrel/registry.ini in each folder of $XDG_CONFIG_DIRS
//      (/etc/xdg/Quorrel/registry.ini when it is not set), in their order;
//   3. for the image viewer's plug-in folder only, the plug-ins bundled with the program,
//      <program folder>/plugins, when that folder exists: what the program's installer would
//      have recorded.
// The environment variable QUORREL_REGISTRY names one file that is read instead of all three
// (tests use it). Only HKEY_CURRENT_USER is stored.
namespace quorrel {

inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;

// The key and value under which the image viewer records its plug-in folder.
inline const char* const SusiePluginKey = "Software\\Holvardi\\Susie\\Plug-in";
inline const char* const SusiePluginValue = "Path";

// Where a lookup searches, in order.
struct RegistrySources {
    QStringList files;           // the user's record first, then the machine-wide ones
    QString bundledPluginFolder; // empty when the lookup has none
};

// The sources for a program whose executable lies in programFolder.
RegistrySources RegistrySourcesFor(const QString& programFolder);

// The raw bytes of a value, or nothing when the root is not stored, or no source holds the
// key and the value.
std::optional<QByteArray> QueryRegistryValue(const RegistrySources& sources, std::uint32_t rootKey,
                                             const QString& subKey, const QString& valueName);
// The same for the running program (its executable's folder).
std::optional<QByteArray> QueryRegistryValue(std::uint32_t rootKey, const QString& subKey,
                                             const QString& valueName);

} // namespace quorrel
