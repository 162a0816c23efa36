#pragma once

#include "palette/themepalette.h"

#include <QWidget>

namespace huewick {

// A small mock interface painted only in the theme's own colours (with fixed fall-backs), so it
// looks the same on light and dark desktops. A picture: its "Action" pill is not a button.
class ThemePreview : public QWidget {
    Q_OBJECT

public:
    explicit ThemePreview(const ThemePalette& palette, QWidget* parent = nullptr);

    void setThemePalette(const ThemePalette& palette);
    const ThemePalette& themePalette() const { return m_palette; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

    // The colour of the first role present among `names`, else `fallback`.
    static QColor roleColor(const ThemePalette& palette, std::initializer_list<const char*> names, const QColor& fallback);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int contentHeight() const;

    ThemePalette m_palette;
};

} // namespace huewick
