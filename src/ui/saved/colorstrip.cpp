#include "ui/saved/colorstrip.h"

#include "platform/qcolorconversion.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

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
    // The edges on whole device pixels of what is painted (at a scale of 1.5 a whole point can be
    // half a device pixel), and the blocks filled without antialiasing, so that neighbours meet on
    // one edge with no seam of the window between them wherever the strip lies.
    const double dpr = painter.device()->devicePixelRatioF();
    const double n = double(m_colors.size());
    const long deviceWidth = std::lround(width() * dpr);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        const double left = double(std::lround(double(deviceWidth) * (double(i) / n))) / dpr;
        const double right = double(std::lround(double(deviceWidth) * (double(i + 1) / n))) / dpr;
        painter.fillRect(QRectF(left, 0, right - left, height()), m_colors[i]);
    }
}

} // namespace huewick::ui
