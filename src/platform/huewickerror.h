#pragma once

#include <QString>

namespace huewick {

// Huewick's own installer error: an existing list that cannot be edited, or nothing to install.
class HuewickError {
  public:
    enum class Kind { ColorListNotEditable, EmptyPalette };

    // The named colour list exists but its file or folder cannot be written.
    static HuewickError colorListNotEditable(const QString& listName);
    // The palette to install holds no colours.
    static HuewickError emptyPalette();

    Kind kind() const { return m_kind; }
    // The list name of colorListNotEditable; empty for emptyPalette.
    const QString& listName() const { return m_listName; }

    // The text the user sees: "The existing <name> color list cannot be edited." or
    // "The palette has no colors to install."
    QString message() const;

    friend bool operator==(const HuewickError&, const HuewickError&) = default;

  private:
    HuewickError(Kind kind, QString listName);

    Kind m_kind;
    QString m_listName;
};

} // namespace huewick
