/*
 * Builds the two installer errors through named factories and turns the kind into the user's text.
 */
#include "platform/huewickerror.h"

#include <utility>

namespace huewick {

HuewickError::HuewickError(Kind kind, QString listName) : m_kind(kind), m_listName(std::move(listName)) {}

HuewickError HuewickError::colorListNotEditable(const QString& listName) {
    return HuewickError(Kind::ColorListNotEditable, listName);
}

HuewickError HuewickError::emptyPalette() {
    return HuewickError(Kind::EmptyPalette, QString());
}

QString HuewickError::message() const {
    switch (m_kind) {
    case Kind::ColorListNotEditable:
        return QStringLiteral("The existing ") + m_listName + QStringLiteral(" color list cannot be edited.");
    case Kind::EmptyPalette:
        break;
    }
    // Reached by EmptyPalette's break; standing after the switch, it gives a return value on every
    // path.
    return QStringLiteral("The palette has no colors to install.");
}

} // namespace huewick
