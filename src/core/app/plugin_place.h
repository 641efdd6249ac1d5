#pragma once

#include <QString>
#include <cstdint>

// Where the plug-ins are taken from, decided in one place for the window's start-up, its
// options dialog and quorrel-print.
namespace quorrel {

// The plug-in folder that the image viewer's installer recorded in the registry; empty when
// there is none.
QString RecordedPluginFolder();

// The plug-in folder the program uses: PluginPath for every PluginPlace but 0 (a folder of the
// user's choice), the recorded folder for 0.
QString PluginFolderOf(std::int16_t pluginPlace, const QString& pluginPath);

} // namespace quorrel
