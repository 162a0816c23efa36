#pragma once

#include <QString>

namespace huewick {

// The XDG base-directory rules say a relative XDG_DATA_HOME or XDG_CONFIG_HOME is invalid and is
// to be ignored. Qt 6.4 would use it relative to the current folder, so each program calls this
// first, before anything asks for a standard location: a relative value, or one that is not UTF-8
// (which Qt's paths, UTF-8 text, would turn into another folder), is removed from the environment,
// and the defaults (~/.local/share, ~/.config, ~/.local/state) apply.
void ignoreRelativeXdgBaseFolders();

enum class XdgBase { config, data, state };

// The user's base folder of that kind: $XDG_CONFIG_HOME, $XDG_DATA_HOME or $XDG_STATE_HOME when it
// is absolute and UTF-8 (the rule above), else ~/.config, ~/.local/share or ~/.local/state. Qt 6.4
// has no state location of its own, hence one function for all three. Creates nothing.
QString xdgBaseFolder(XdgBase base);

} // namespace huewick
