#pragma once

#include "ui/uistyle.h"

#include <QLabel>

namespace huewick::ui {

// A plain-text label in one of the text levels, cut to one line with an ellipsis (or wrapped and
// centred when word wrap is on). It keeps the full text, so screen readers read all of it, and
// takes its colour from the current palette at paint time, so it follows light and dark desktops.
// An optional symbol is drawn before the text.
class TextLabel : public QLabel {
    Q_OBJECT

public:
    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setLevel(Level level);
    // A fixed colour instead of a level (null QColor: back to the level).
    void setFixedColor(const QColor& color);
    void setSymbol(const QString& name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double symbolSide() const;

    Level m_level = Level::primary;
    QColor m_fixedColor;
    QString m_symbol;
};

} // namespace huewick::ui
