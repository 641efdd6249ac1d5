#pragma once

#include "platform/system/registry.h"

#include <QString>
#include <cstdint>

// The program's one reader of the registry: start-up and the options dialog ask it for the
// image viewer's plug-in folder.
namespace quorrel {

// Reads a text (type 1) or 32-bit number (type 4) from the registry stand-in; every failure
// gives defaultValue. Texts longer than 255 bytes are not read.
inline constexpr std::int32_t REG_SZ = 1;
inline constexpr std::int32_t REG_DWORD = 4;
QString ReadRegistryString(std::uint32_t rootKey, const QString& subKey, const QString& valueName,
                           std::int32_t valueType, const QString& defaultValue);
std::int32_t ReadRegistryNumber(std::uint32_t rootKey, const QString& subKey,
                                const QString& valueName, std::int32_t defaultValue);

} // namespace quorrel
