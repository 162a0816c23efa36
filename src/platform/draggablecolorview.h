#pragma once

#include "color/rgbacolor.h"

#include <QAbstractButton>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QMouseEvent;

namespace huewick {

// A rounded colour swatch that tells a click from a drag within one press: a click (or Space,
// Enter, or a screen reader's press) runs the click action; moving more than 3 points with the
// button down starts one colour drag carrying the same payload as a copy. A button to assistive
// technology, named "<name> <hex>". It draws no focus indicator of its own: the panel's ring
// goes around it.
class DraggableColorView : public QAbstractButton {
    Q_OBJECT

  public:
    DraggableColorView(const RGBAColor& color, QString label, double cornerRadius,
                       std::function<void()> onClick, QWidget* parent = nullptr);

    const RGBAColor& color() const { return m_color; }
    // The colour painted: the carried one unless a painted colour is set.
    const RGBAColor& paintedColor() const { return m_paintedColor ? *m_paintedColor : m_color; }
    const QString& label() const { return m_label; }
    double cornerRadius() const { return m_cornerRadius; }

    void setColor(const RGBAColor& color);
    // Paints `color` in place of the carried colour (a colour-vision simulation); the click, the
    // drag and the accessible name still carry the carried one. nullopt paints the carried colour.
    void setPaintedColor(std::optional<RGBAColor> color);
    // Sets the tooltip and the accessible texts again, also when the label is unchanged.
    void setLabel(const QString& label);
    // What screen readers hear after the name: what a click and a drag do, and where the swatch
    // sits. Kept across colour and label changes; by default the words of a swatch that copies.
    void setDescription(const QString& description);
    static QString copyDescription();
    void setCornerRadius(double radius);
    void setOnClick(std::function<void()> onClick);
    // The text a drag carries beside the colour; by default its hex text.
    void setDragText(std::function<std::string(const RGBAColor&)> dragText);

    // The entries of the swatch's context menu (right click, or the Menu key when focused), in
    // order; none: no menu.
    using MenuAction = std::pair<QString, std::function<void()>>;
    void setMenuActions(std::vector<MenuAction> actions);
    const std::vector<MenuAction>& menuActions() const { return m_menuActions; }

    // A drag starts once the pointer is farther than this from the press, in points.
    static constexpr double kDragThreshold = 3.0;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Shows the context menu at a global position and runs the chosen entry. Tests override it.
    virtual void showMenu(const QPoint& globalPosition);

    // Runs the colour drag; returns when it ends. Tests override it to count drags.
    virtual void startColorDrag();

    // The picture the pointer carries during a drag.
    QPixmap dragPixmap() const;

  private:
    void applyTexts();

    RGBAColor m_color;
    std::optional<RGBAColor> m_paintedColor;
    QString m_label;
    QString m_description = copyDescription();
    double m_cornerRadius;
    std::function<void()> m_onClick;
    std::function<std::string(const RGBAColor&)> m_dragText;
    std::vector<MenuAction> m_menuActions;
    std::optional<QPointF> m_mouseDownLocation;
    bool m_didBeginDrag = false;
};

} // namespace huewick
