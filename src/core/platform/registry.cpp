/*
 * Resolves where the registry file is and reads single values from it. The path is worked out
 * again on each query, so a changed environment variable counts from the next lookup.
 */
#include "platform/registry.h"

#include "platform/profile_reader.h"

#include <QDir>
#include <QStandardPaths>

namespace quorrel {

QString RegistryFilePath() {
    const QString overridden = qEnvironmentVariable("QUORREL_REGISTRY");
    if (!overridden.isEmpty())
        return overridden;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Quorrel/registry.ini");
}

std::optional<QByteArray> QueryRegistryValue(std::uint32_t rootKey, const QString& subKey,
                                             const QString& valueName) {
    if (rootKey != HKEY_CURRENT_USER)
        return std::nullopt;
    // Tells a value that exists but is empty from a missing one.
    bool found = false;
    QByteArray value = ReadProfileValue(subKey, valueName, RegistryFilePath(), &found);
    if (!found)
        return std::nullopt;
    return value;
}

} // namespace quorrel
