/*
 * Builds a swatch with a row below it for the colour's share of the image and a button that makes
 * it the source. The constructor does all the work, and the cell does not follow later changes by
 * itself. Clicks and menu entries go to the model through actions that hold their own copy of the
 * colour and a guarded pointer, so they need nothing from the cell.
 */
#include "ui/image/imagecolorcell.h"

#include "model/huewickmodel.h"
#include "model/imagepalette.h"
#include "platform/draggablecolorview.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/swatchcell.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace huewick {

ImageColorCell::ImageColorCell(const NamedColor& color, HuewickModel* model, QWidget* parent)
    : QWidget(parent), m_color(color) {
    setObjectName(QStringLiteral("imageColorCell"));
    // The texts' own widths have no say in the cell's width, so the grid can give its columns
    // equal widths. The minimum of 10 is the floor when space is short.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);

    // QPointer turns null when the model is destroyed, and each action tests it before use.
    const QPointer<HuewickModel> target(model);
    m_cell = new SwatchCell(
        color, false, false,
        [target, color] {
            if (target)
                target->copy(color);
        },
        this);
    layout->addWidget(m_cell);

    const QString name = QString::fromStdString(color.name);
    const QString hex = QString::fromStdString(color.color.hex());
    // A colour without a detail gives an empty share. With "38 %" the label shows just that, and
    // the swatch's description begins "38 % of the image".
    const QString share = QString::fromStdString(color.detail.value_or(std::string()));
    auto use = [target, color] {
        if (target)
            target->imagePalette()->use(color);
    };
    // The swatch's menu: "Use as Source", then the copy entries every swatch has.
    using Format = HuewickModel::CopyFormat;
    // Makes one menu entry for each format. The colour and format are captured by value, since the
    // entry runs long after this constructor has returned.
    auto copyAs = [target, color](const char* title, Format format) {
        return DraggableColorView::MenuAction{QString::fromLatin1(title), [target, color, format] {
                                                  if (target)
                                                      target->copyAs(color, format);
                                              }};
    };
    m_cell->swatch()->setMenuActions({{QStringLiteral("Use as Source"), use},
                                      copyAs("Copy Hex", Format::hex),
                                      copyAs("Copy RGB", Format::rgb),
                                      copyAs("Copy HSL", Format::hsl),
                                      copyAs("Copy OKLCH", Format::oklch)});
    m_cell->swatch()->setAccessibleDescription(share +
                                               QStringLiteral(" of the image. Click to copy, drag to use"));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_share = new ui::TextLabel(share, this);
    m_share->setObjectName(QStringLiteral("imageShare"));
    m_share->setFont(ui::font(10, QFont::DemiBold));
    m_share->setLevel(ui::Level::secondary);
    // With the stretch of 1 below, the label takes the width the button leaves, and a long text
    // cannot push the button out.
    m_share->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(m_share, 1);
    m_use = new ui::PanelButton(ui::PanelButton::Kind::bordered, QStringLiteral("Use"), this);
    m_use->setObjectName(QStringLiteral("useImageColor"));
    m_use->setFont(ui::font(10, QFont::Medium));
    // The visible text is the same in each cell, so the name and hex tell a screen reader which
    // colour the button stands for.
    m_use->setAccessibleName(QStringLiteral("Use ") + name + u' ' + hex);
    m_use->setToolTip(QStringLiteral("Make ") + hex + QStringLiteral(" the source color"));
    connect(m_use, &QPushButton::clicked, this, use);
    row->addWidget(m_use);
    layout->addLayout(row);
}

} // namespace huewick
