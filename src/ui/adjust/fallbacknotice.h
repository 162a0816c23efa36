#pragma once

#include "ui/widgets/textlabel.h"

namespace huewick {

// The line of the Adjust view that says which sRGB colour stands for one outside sRGB ("outside
// sRGB · shown as #7432FF"). It shows only while there is such a colour, keeping its room while
// hidden so nothing moves, and screen readers see it as a notification, which they read out when
// it appears.
class FallbackNotice : public ui::TextLabel {
    Q_OBJECT

  public:
    explicit FallbackNotice(QWidget* parent = nullptr);

    // Shows the text, or hides the line when it is empty.
    void setNotice(const QString& text);
};

} // namespace huewick
