#pragma once

#include "palette/namedcolor.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace huewick::ui {

// A row of colour blocks sharing the width equally, 16 high, clipped to a rounded rectangle.
class ColorStrip : public QWidget {
    Q_OBJECT

  public:
    explicit ColorStrip(QWidget* parent = nullptr);

    // Shows the first 12 colours of `colors`.
    void setColors(const std::vector<NamedColor>& colors);
    const std::vector<QColor>& colors() const { return m_colors; }

    static constexpr std::size_t kMaxBlocks = 12;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<QColor> m_colors;
};

} // namespace huewick::ui
