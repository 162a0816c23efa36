/*
 * Builds the panel's header around the palette's source colour: a swatch that copies it, its name
 * and hex, and the buttons to sample and copy. The widgets are made once in the constructor and
 * then follow the model: clicks call the model, its change signals run the refresh methods, and
 * those write the new state into the existing widgets. The colour itself and the colour shown
 * under a simulated colour vision are kept apart, the first for copying and the second for what
 * the swatch paints.
 */
#include "ui/captureheader.h"

#include "ui/copymenu.h"
#include "model/huewickmodel.h"
#include "platform/draggablecolorview.h"
#include "platform/nativecolorswatch.h"
#include "platform/qcolorconversion.h"
#include "ui/brandmark.h"
#include "ui/copymark.h"
#include "ui/panelbutton.h"
#include "ui/textlabel.h"
#include "ui/uistyle.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace huewick {

namespace {
constexpr int kSwatchSide = 104;
constexpr double kSwatchRadius = 18;
constexpr int kMarkInset = 8;
// The id that the model's last copied id is compared with to decide whether the swatch shows its
// mark.
const QString kSourceID = QStringLiteral("source");
} // namespace

CaptureHeader::CaptureHeader(HuewickModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("CaptureHeader"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ui::kPanelInset, ui::kPanelInset, ui::kPanelInset, ui::kPanelInset);
    layout->setSpacing(18);

    const GeneratedPalette& generated = model->generated();
    m_swatch = NativeColorSwatch{generated.source, QString::fromStdString(generated.sourceName), kSwatchRadius,
                                 [model] { model->copySource(); }}
                   .makeView(this);
    m_swatch->setObjectName(QStringLiteral("sourceSwatch"));
    // The menu is given a function rather than a colour, so it can read the palette the model
    // holds when it is called instead of the one present at construction.
    ui::setCopyMenu(m_swatch, model, [model] {
        return NamedColor{"source", model->generated().sourceName, model->generated().source, std::nullopt};
    });
    // The fixed size is what lets the mark below be placed once by plain arithmetic, without
    // following later resizes.
    m_swatch->setFixedSize(kSwatchSide, kSwatchSide);
    auto* shadow = new QGraphicsDropShadowEffect(m_swatch);
    shadow->setBlurRadius(15);
    shadow->setOffset(0, 7);
    // The swatch takes ownership of the effect. refreshSource fetches it back and casts it to a
    // drop shadow, so another kind of effect must not be set here.
    m_swatch->setGraphicsEffect(shadow);
    layout->addWidget(m_swatch, 0, Qt::AlignVCenter);

    m_mark = new ui::CopyMark(10, m_swatch);
    // Puts the mark's right edge at 104 - 8 = 96, eight pixels in from the swatch's top right
    // corner.
    m_mark->move(kSwatchSide - kMarkInset - m_mark->width(), kMarkInset);

    auto* column = new QVBoxLayout;
    column->setSpacing(7);
    column->setContentsMargins(0, 0, 0, 0);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(8);
    brand->addWidget(new BrandMark(this));
    auto* word = new ui::TextLabel(QStringLiteral("HUEWICK"), this);
    QFont wordFont = ui::font(10, QFont::DemiBold);
    wordFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    word->setFont(wordFont);
    word->setLevel(ui::Level::secondary);
    brand->addWidget(word);
    // The stretch pushes the chip to the right end of the row and takes up its room when it is
    // hidden.
    brand->addStretch(1);
    m_visionChip = new ui::PanelButton(ui::PanelButton::Kind::bordered, QString(), this);
    m_visionChip->setObjectName(QStringLiteral("colorVisionChip"));
    m_visionChip->setFont(ui::font(10, QFont::Medium));
    brand->addWidget(m_visionChip);
    column->addLayout(brand);

    m_name = new ui::TextLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("sourceName"));
    m_name->setFont(ui::font(24, QFont::DemiBold));
    // The Ignored policy keeps a long name from setting the width of the panel; the label takes
    // what the column leaves it. The hex label below does the same.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_name);

    m_hex = new ui::TextLabel(QString(), this);
    m_hex->setObjectName(QStringLiteral("sourceHex"));
    m_hex->setFont(ui::font(13, QFont::Medium, true));
    m_hex->setLevel(ui::Level::secondary);
    m_hex->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_hex);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_sample = new ui::PanelButton(ui::PanelButton::Kind::prominent, QStringLiteral("Sample"), this);
    m_sample->setObjectName(QStringLiteral("sampleButton"));
    m_sample->setSymbol(QStringLiteral("eyedropper"));
    m_sample->setToolTip(QStringLiteral("Sample a color from the screen (Ctrl+Shift+C)"));
    m_copy = new ui::PanelButton(ui::PanelButton::Kind::bordered, QString(), this);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));
    buttons->addWidget(m_sample);
    buttons->addWidget(m_copy);
    buttons->addStretch(1);
    column->addLayout(buttons);

    layout->addLayout(column, 1);

    connect(m_sample, &QPushButton::clicked, model, &HuewickModel::beginSampling);
    connect(m_copy, &QPushButton::clicked, model, &HuewickModel::copySource);
    connect(model, &HuewickModel::generatedChanged, this, &CaptureHeader::refreshSource);
    connect(model, &HuewickModel::isSamplingChanged, this, &CaptureHeader::refreshSampling);
    connect(model, &HuewickModel::lastCopiedIDChanged, this, &CaptureHeader::refreshMark);
    // The click only changes the model. The chip's own text and visibility follow from
    // colorVisionChanged, so a change made elsewhere has the same effect.
    connect(m_visionChip, &QPushButton::clicked, model, [model] { model->setColorVision(ColorVision::normal); });
    // The colour vision affects both the painted swatch and the chip, hence two slots on one
    // signal.
    connect(model, &HuewickModel::colorVisionChanged, this, &CaptureHeader::refreshSource);
    connect(model, &HuewickModel::colorVisionChanged, this, &CaptureHeader::refreshColorVision);
    // The signals report later changes only, so the first state is filled in by hand, after all
    // the widgets the refresh methods touch have been made.
    refreshSource();
    refreshColorVision();
    refreshSampling();
    m_mark->setShown(model->lastCopiedID() && *model->lastCopiedID() == kSourceID.toStdString(), false);
}

// Gives the source colour itself, not the one shown under a simulated colour vision.
QColor CaptureHeader::tint() const { return toQColor(m_model->generated().source); }

void CaptureHeader::refreshSource() {
    const GeneratedPalette& generated = m_model->generated();
    const QString hex = QString::fromStdString(generated.source.hex());
    // Updates the view in place, since the shadow, the mark and the layout all hang on this one
    // widget.
    NativeColorSwatch{generated.source, QString::fromStdString(generated.sourceName), kSwatchRadius,
                      [model = m_model] { model->copySource(); }}
        .updateView(m_swatch);
    const RGBAColor shown = m_model->shownColor(generated.source);
    // The swatch keeps the real source as its colour and is given a separate one to paint only
    // when the simulation changes it. An empty value removes an earlier override once the two are
    // equal again.
    m_swatch->setPaintedColor(shown == generated.source ? std::nullopt : std::optional<RGBAColor>(shown));
    QColor glow = toQColor(shown);
    // The glow fades with the colour: a source with an alpha of 0.5 gives 0.18 * 0.5 = 0.09.
    glow.setAlphaF(0.18f * glow.alphaF());
    static_cast<QGraphicsDropShadowEffect*>(m_swatch->graphicsEffect())->setColor(glow);
    // Inside an animated update (a new palette) the name fades into the new one and the hex
    // digits roll upwards; otherwise they switch at once.
    using Transition = ui::TextLabel::ContentTransition;
    // The header is not yet visible when the constructor calls this, so the first texts appear
    // without a transition.
    const bool animated = m_model->isAnimatingChange() && isVisible();
    m_name->setText(QString::fromStdString(generated.sourceName), animated ? Transition::interpolate : Transition::none);
    m_hex->setText(hex, animated ? Transition::numericText : Transition::none);
    // The mark lies on the painted swatch, so its colour is chosen against the shown colour; the
    // Sample button below is tinted with the source and takes its text colour from that.
    m_mark->setColor(ui::readableOn(shown));
    m_copy->setToolTip(QStringLiteral("Copy ") + hex);
    m_copy->setAccessibleName(QStringLiteral("Copy ") + hex);
    m_sample->setTint(toQColor(generated.source), ui::readableOn(generated.source));
}

void CaptureHeader::refreshColorVision() {
    const ColorVision vision = m_model->colorVision();
    m_visionChip->setVisible(vision != ColorVision::normal);
    // The length is passed along, so the name's bytes need not end in a null.
    const QString name = QString::fromUtf8(displayName(vision).data(), qsizetype(displayName(vision).size()));
    m_visionChip->setText(name + QStringLiteral(" \u00D7"));
    // A separate name for screen readers, which would otherwise take the visible text with its
    // multiplication sign.
    m_visionChip->setAccessibleName(QStringLiteral("Viewing as ") + name.toLower());
    m_visionChip->setAccessibleDescription(QStringLiteral("Turn the simulation off and view with normal vision"));
    m_visionChip->setToolTip(QStringLiteral("Viewing as ") + name.toLower() + QStringLiteral(": click to turn off"));
}

void CaptureHeader::refreshSampling() {
    const bool sampling = m_model->isSampling();
    m_sample->setText(sampling ? QStringLiteral("Sampling\u2026") : QStringLiteral("Sample"));
    // Disabled while sampling runs, so that a second click cannot ask for it again.
    m_sample->setEnabled(!sampling);
    // The two texts differ in width, so the layout is told to ask for the button's size anew.
    m_sample->updateGeometry();
}

void CaptureHeader::refreshMark() {
    const auto& copied = m_model->lastCopiedID();
    // With nothing copied the optional is empty, and testing it first keeps it from being
    // dereferenced. Copying another item changes the id and so clears the mark.
    m_mark->setShown(copied && *copied == kSourceID.toStdString());
}

} // namespace huewick
