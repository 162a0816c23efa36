#pragma once

#include "palette/themepalette.h"

#include <QWidget>

namespace huewick {

// A small mock interface painted only in the theme's own colours (with fixed fall-backs), so it
// looks the same on light and dark desktops. A picture: its "Action" pill is not a button.
class ThemePreview : public QWidget {
    Q_OBJECT

  public:
    explicit ThemePreview(ThemePalette palette, QWidget* parent = nullptr);

    void setThemePalette(const ThemePalette& palette);
    const ThemePalette& themePalette() const { return m_palette; }

    // The texts wrap onto further lines when the width leaves too little room, so the preview
    // grows in height as it narrows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The colour of the first role present among `names`, else `fallback`.
    static QColor roleColor(const ThemePalette& palette, std::initializer_list<const char*> names,
                            const QColor& fallback);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where everything goes in a preview of `width`: the pill, the three text blocks, the dot.
    struct Layout {
        QRectF pill, headline, caption, active, dot;
        double height = 0; // of the whole preview
    };
    static Layout layoutFor(double width);

    ThemePalette m_palette;
};

} // namespace huewick
