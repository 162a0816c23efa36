#pragma once

#include "color/rgbacolor.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace huewick {

// What a paste or a drop holds, as the platform read it: the colour data (application/x-color)
// when there is one, the plain text when there is one, an image's encoded bytes (PNG, JPEG, …)
// and the first local file it names, and whether a drag started on one of the panel's own
// swatches. The model decides what of it is a colour; a colour wins over an image.
struct ColorOffer {
    std::optional<RGBAColor> color;
    std::optional<QString> text;
    bool fromThisPanel = false;
    std::optional<QByteArray> imageBytes{};
    std::optional<QString> imageFile{};
};

} // namespace huewick
