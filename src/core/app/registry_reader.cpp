/*
 * Reads registry values as text or as a number on top of QueryRegistryValue, which delivers the
 * value's bytes. Each reader checks the form of those bytes and returns the caller's default when
 * they do not qualify.
 */
#include "app/registry_reader.h"

#include "platform/system/registry.h"
#include "platform/system/text_codec.h"

#include <QByteArray>

namespace quorrel {

QString ReadRegistryString(std::uint32_t rootKey, const QString& subKey, const QString& valueName,
                           std::int32_t valueType, const QString& defaultValue) {
    if (valueType != REG_SZ)
        return defaultValue;
    const auto value = QueryRegistryValue(rootKey, subKey, valueName);
    // The value must fit a 256-byte buffer with its terminating NUL.
    if (!value || value->size() > 255)
        return defaultValue;
    // The length test above counts the bytes before this cut at the first NUL.
    QByteArray text = *value;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return FromSystemText(text);
}

std::int32_t ReadRegistryNumber(std::uint32_t rootKey, const QString& subKey,
                                const QString& valueName, std::int32_t defaultValue) {
    const auto value = QueryRegistryValue(rootKey, subKey, valueName);
    if (!value)
        return defaultValue;
    bool ok = false;
    // Base 0 takes C prefixes: "0x10" is 16 and "010" is 8.
    const qlonglong number = value->trimmed().toLongLong(&ok, 0);
    if (!ok || number < INT32_MIN || number > UINT32_MAX)
        return defaultValue;
    // Signed and unsigned spellings meet here: "-1" and "4294967295" both give -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

} // namespace quorrel
