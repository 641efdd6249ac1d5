#pragma once

#include <QString>
#include <QStringList>

// The per-user and machine-wide base folders of the XDG base directory rules. A variable that
// is unset, empty or not an absolute path counts as unset, and its default applies.
namespace quorrel {

// $XDG_CONFIG_HOME, by default ~/.config.
QString ConfigHome();
// $XDG_STATE_HOME, by default ~/.local/state.
QString StateHome();
// The folders of $XDG_CONFIG_DIRS in order of preference, by default /etc/xdg.
QStringList ConfigDirs();
// The program's own folder in a base folder: base + "/Quorrel/".
QString ProgramFolderIn(const QString& base);

} // namespace quorrel
