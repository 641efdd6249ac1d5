#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// A read-only stand-in for the per-user registry of the program's home platform. It is an
// INI file, one section per key path, for example:
//
//     [Software\Holvardi\Susie\Plug-in]
//     Path=/opt/picture-plugins
//
// It lives in $XDG_CONFIG_HOME/Quorrel/registry.ini (~/.config/Quorrel/registry.ini when
// XDG_CONFIG_HOME is not set). The environment variable QUORREL_REGISTRY names another file
// instead (tests use it). Only HKEY_CURRENT_USER is stored.
namespace quorrel {

inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;

QString RegistryFilePath();

// The raw bytes of a value, or nothing when the root is not stored, the key or the value is
// missing, or the store cannot be read.
std::optional<QByteArray> QueryRegistryValue(std::uint32_t rootKey, const QString& subKey,
                                             const QString& valueName);

} // namespace quorrel
