#pragma once

#include "model/colorlistinstalling.h"
#include "palette/namedcolor.h"

#include <QString>

#include <optional>
#include <vector>

namespace huewick {

// Installs named colours as a colour list (a GIMP palette file) and, for the default list, copies
// it into the palette folders of the programs that are set up for this user. Keeps no state.
class ColorListInstaller : public ColorListInstalling {
  public:
    ColorListInstaller() = default;

    // The installing interface: install(name, colors, no destination).
    InstallOutcome install(const QString& name, const std::vector<NamedColor>& colors) override;

    // Writes the colours, in order, under keys made unique within this call ("Blue", "Blue 2", …;
    // an empty name counts as "Color") as the list `name`.
    // - No destination: an editable existing list of exactly that name is emptied and refilled
    //   (one that cannot be edited fails with its HuewickError); otherwise a new list. The file is
    //   folderPath() + name + ".gpl" (the folder is created when missing), its path is returned,
    //   and copies go to other programs' palette folders.
    // - Destination ending in "/": a new list written as that folder + name + ".gpl".
    // - Any other destination: a new list written to exactly that path.
    // Fails with the HuewickError message for no colours (nothing written), with
    // "Could not write <path>: <reason>" or "Could not create folder <path>: <reason>", and, when
    // the name would become part of a path, for a name holding "/" or a NUL character.
    static InstallOutcome install(const QString& name, const std::vector<NamedColor>& colors,
                                  const std::optional<QString>& destination);

    // The palette folders of other programs that get a copy of the default list, each with the
    // folder that must already exist for the copy to be made and whether the last folder of the
    // palette path may be created. Under the current XDG_CONFIG_HOME / XDG_DATA_HOME.
    struct CopyTarget {
        QString programFolder;
        QString paletteFolder;
        bool createPaletteFolder;
    };
    static std::vector<CopyTarget> copyTargets();
};

} // namespace huewick
