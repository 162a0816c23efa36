#include "ui/saved/colorstrip.h"

#include "platform/qcolorconversion.h"

#include <QPainter>
#include <QPainterPath>

namespace huewick::ui {

ColorStrip::ColorStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("colorStrip"));
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ColorStrip::setColors(const std::vector<NamedColor>& colors) {
    std::vector<QColor> shown;
    for (std::size_t i = 0; i < colors.size() && i < kMaxBlocks; ++i)
        shown.push_back(toQColor(colors[i].color));
    if (shown == m_colors)
        return;
    m_colors = std::move(shown);
    update();
}

void ColorStrip::paintEvent(QPaintEvent*) {
    if (m_colors.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(clip);
    const double n = double(m_colors.size());
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        // Whole-pixel edges, so neighbouring blocks meet without a seam.
        const int left = int(std::lround(width() * (double(i) / n)));
        const int right = int(std::lround(width() * (double(i + 1) / n)));
        painter.fillRect(QRect(left, 0, right - left, height()), m_colors[i]);
    }
}

} // namespace huewick::ui
