/*
 * Paints a one-pixel line whose insets swap sides in right-to-left layouts.
 */
#include "ui/widgets/divider.h"

#include "ui/widgets/uistyle.h"

#include <QPainter>

namespace huewick::ui {

Divider::Divider(int leadingInset, int trailingInset, QWidget* parent)
    : QWidget(parent), m_leading(leadingInset), m_trailing(trailingInset) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int left = rtl ? m_trailing : m_leading;
    const int right = rtl ? m_leading : m_trailing;
    // With insets 10 and 4 in a width of 100, the line is 86 long and starts at 10, or at 4 when
    // right-to-left.
    painter.fillRect(QRect(left, 0, width() - left - right, 1), separatorColor(palette()));
}

} // namespace huewick::ui
