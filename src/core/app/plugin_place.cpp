/*
 * Chooses between the plug-in folder from the settings and the recorded one; the registry is read
 * only for place 0.
 */
#include "app/plugin_place.h"

#include "app/registry_reader.h"

namespace quorrel {

QString RecordedPluginFolder() {
    return ReadRegistryString(HKEY_CURRENT_USER, QString::fromLatin1(SusiePluginKey),
                              QStringLiteral("Path"), REG_SZ, QString());
}

QString PluginFolderOf(std::int16_t pluginPlace, const QString& pluginPath) {
    return pluginPlace == 0 ? RecordedPluginFolder() : pluginPath;
}

} // namespace quorrel
