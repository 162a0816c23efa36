/*
 * Shows the model's source colour with its name, hex text, copy mark and recent colours, and lets
 * a new colour be typed over the hex text. Clicks go to the model, and its signals call the
 * refresh methods, which read the state anew. Typing runs through beginEditing, submitText and
 * endEditing on a field made at its first use; losing the focus also closes it. Under a
 * colour-vision simulation the simulated colour is used for painting only, while the texts and the
 * copy menu keep the true one.
 */
#include "ui/panel/captureheader.h"

#include "model/huewickmodel.h"
#include "model/oklchadjustment.h"
#include "platform/draggablecolorview.h"
#include "platform/nativecolorswatch.h"
#include "platform/qcolorconversion.h"
#include "ui/widgets/brandmark.h"
#include "ui/widgets/copymark.h"
#include "ui/widgets/copymenu.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace huewick {

namespace {
constexpr int kSwatchSide = 104;
constexpr double kSwatchRadius = 18;
constexpr int kMarkInset = 8;
const QString kSourceID = QStringLiteral("source");
// The recent colours sit on the hex text's line, as tall as it, one every 24 points: a pointer
// has a 24-point target around each (the circle of 24 around one meets no other), and nothing of
// the header moves for them.
constexpr int kRecentSide = 18;
constexpr int kRecentPitch = 24;
constexpr double kRecentRadius = 4;

// The outline a colour drag shows around the source swatch; it takes no clicks.
class DropOutline : public QWidget {
  public:
    explicit DropOutline(QWidget* swatch) : QWidget(swatch) {
        setObjectName(QStringLiteral("dropOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The size is taken once, so the swatch must have its fixed size before the outline is
        // made.
        setGeometry(swatch->rect());
        hide();
    }
    // Drawn in the text colour that reads on the swatch, so it shows on every source colour.
    void setColor(const QColor& color) {
        m_color = color;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_color, 3);
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is 3 wide and centred on its path, so an inset of 4.5 puts the dashes between 3
        // and 6 from the edge. The radius shrinks from 18 to 14 so that the corners still follow
        // the swatch's.
        p.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), kSwatchRadius - 4,
                          kSwatchRadius - 4);
    }

  private:
    QColor m_color;
};
} // namespace

// Builds the widgets, connects them, then fills them. The swatch comes early because the mark and
// the drop outline are its children and lie on top of it.
CaptureHeader::CaptureHeader(HuewickModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("CaptureHeader"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ui::kPanelInset, ui::kPanelInset, ui::kPanelInset, ui::kPanelInset);
    layout->setSpacing(18);

    const GeneratedPalette& generated = model->generated();
    // This view lasts as long as the header. refreshSource updates it in place, which keeps its
    // children, menu and shadow.
    m_swatch = NativeColorSwatch{
        generated.source, QString::fromStdString(generated.sourceName), kSwatchRadius, [model] {
            model->copySource();
        }}.makeView(this);
    m_swatch->setObjectName(QStringLiteral("sourceSwatch"));
    // The menu's colour is read from the model when the function is called, so it is not tied to
    // the source at construction. The id has the same text as kSourceID, which the copy mark is
    // matched on.
    ui::setCopyMenu(m_swatch, model, [model] {
        return NamedColor{"source", model->generated().sourceName, model->generated().source, std::nullopt};
    });
    m_swatch->setFixedSize(kSwatchSide, kSwatchSide);
    auto* shadow = new QGraphicsDropShadowEffect(m_swatch);
    shadow->setBlurRadius(15);
    shadow->setOffset(0, 7);
    // The swatch takes ownership of the effect. refreshSource casts it back to a drop shadow
    // without a check, so an effect of another type must not replace it.
    m_swatch->setGraphicsEffect(shadow);
    layout->addWidget(m_swatch, 0, Qt::AlignVCenter);

    m_mark = new ui::CopyMark(10, m_swatch);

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
    brand->addStretch(1);
    m_visionChip = new ui::PanelButton(ui::PanelButton::Kind::bordered, QString(), this);
    m_visionChip->setObjectName(QStringLiteral("colorVisionChip"));
    m_visionChip->setFont(ui::font(10, QFont::Medium));
    brand->addWidget(m_visionChip);
    column->addLayout(brand);

    m_name = new ui::TextLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("sourceName"));
    m_name->setFont(ui::font(24, QFont::DemiBold));
    // The name's width is left out of the layout's reckoning, so a long name cannot widen the
    // panel.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_name);

    m_hex = new ui::TextLabel(QString(), this);
    m_hex->setObjectName(QStringLiteral("sourceHex"));
    m_hex->setFont(ui::font(13, QFont::Medium, true));
    m_hex->setLevel(ui::Level::secondary);
    m_hex->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The line is at least as tall as a recent colour from the start, so the first one to come
    // moves nothing where the monospaced font's line is shorter (Qt 6.8's metrics: 15 px).
    m_hex->setMinimumHeight(kRecentSide);
    // The hex text, then the recent colours at the line's end, newest first.
    m_hexLine = new QHBoxLayout;
    m_hexLine->setContentsMargins(0, 0, 0, 0);
    // Spacing is the gap between neighbours: 24 - 18 leaves 6, which puts the left edges of two
    // recent colours 24 apart.
    m_hexLine->setSpacing(kRecentPitch - kRecentSide);
    m_hexLine->addWidget(m_hex, 1);
    column->addLayout(m_hexLine);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_sample = new ui::PanelButton(ui::PanelButton::Kind::prominent, QStringLiteral("Sample"), this);
    m_sample->setObjectName(QStringLiteral("sampleButton"));
    m_sample->setSymbol(QStringLiteral("eyedropper"));
    m_sample->setToolTip(QStringLiteral("Sample a color from the screen (Ctrl+Shift+C)"));
    m_copy = new ui::PanelButton(ui::PanelButton::Kind::bordered, QString(), this);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));
    m_adjust = new ui::PanelButton(ui::PanelButton::Kind::bordered, QString(), this);
    m_adjust->setObjectName(QStringLiteral("adjustButton"));
    m_adjust->setSymbol(QStringLiteral("slider.horizontal.3"));
    m_adjust->setAccessibleName(QStringLiteral("Adjust"));
    m_adjust->setToolTip(QStringLiteral("Adjust the color in OKLCH (Ctrl+E)"));
    m_adjust->setCheckable(true);
    buttons->addWidget(m_sample);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_adjust);
    buttons->addStretch(1); // the row is free beyond the buttons: more go after Copy
    column->addLayout(buttons);

    layout->addLayout(column, 1);

    m_dropOutline = new DropOutline(m_swatch);

    // The two labels act as ways into the text field, and eventFilter catches the mouse for both.
    m_hex->installEventFilter(this);
    m_name->installEventFilter(this);
    m_hex->setToolTip(QStringLiteral("Click to type a color"));

    connect(m_sample, &QPushButton::clicked, model, &HuewickModel::beginSampling);
    connect(m_copy, &QPushButton::clicked, model, &HuewickModel::copySource);
    OklchAdjustment* adjustment = &model->adjustment();
    // A checkable button flips itself on a click. The openChanged handler below then sets it from
    // isOpen(), so it also follows when the adjustment is opened or closed by other means.
    connect(m_adjust, &QPushButton::clicked, adjustment, &OklchAdjustment::toggle);
    connect(adjustment, &OklchAdjustment::openChanged, this,
            [this, adjustment] { m_adjust->setChecked(adjustment->isOpen()); });
    connect(model, &HuewickModel::generatedChanged, this, &CaptureHeader::refreshSource);
    connect(model, &HuewickModel::isSamplingChanged, this, &CaptureHeader::refreshSampling);
    connect(model, &HuewickModel::lastCopiedIDChanged, this, &CaptureHeader::refreshMark);
    connect(m_visionChip, &QPushButton::clicked, model,
            [model] { model->setColorVision(ColorVision::normal); });
    // A change of simulation needs both refreshes: this one repaints the source, its glow and the
    // Sample tint, the next one the recent colours and the chip.
    connect(model, &HuewickModel::colorVisionChanged, this, &CaptureHeader::refreshSource);
    connect(model, &HuewickModel::colorVisionChanged, this, &CaptureHeader::refreshColorVision);
    connect(model, &HuewickModel::recentColorsChanged, this, &CaptureHeader::refreshRecent);
    // The model's signals tell of changes only, so its present state is read here once, after the
    // widgets that the refreshes touch exist. The mark is set without animation, as a copy made
    // earlier is no news.
    refreshRecent();
    refreshSource();
    refreshColorVision();
    refreshSampling();
    showMark(model->lastCopiedID() && *model->lastCopiedID() == kSourceID.toStdString(), false);
}

// Places the mark only when it is to appear, so one that is leaving shrinks where it stands. For a
// mark 14 wide, x is 104 - 8 - 14 = 82 and y is 8.
void CaptureHeader::showMark(bool shown, bool animated) {
    // In the swatch's top right corner.
    if (shown)
        m_mark->setGeometry(QRect(QPoint(kSwatchSide - kMarkInset - m_mark->sizeHint().width(), kMarkInset),
                                  m_mark->sizeHint()));
    m_mark->setShown(shown, animated);
}

// Gives the true source even under a simulation, unlike the tint of the Sample button.
QColor CaptureHeader::tint() const {
    return toQColor(m_model->generated().source);
}

// Runs for a new palette and for a change of simulation. It keeps two colours apart:
// generated.source for the texts and the swatch's value, and shown for what is painted.
void CaptureHeader::refreshSource() {
    const GeneratedPalette& generated = m_model->generated();
    const QString hex = QString::fromStdString(generated.source.hex());
    NativeColorSwatch{generated.source, QString::fromStdString(generated.sourceName), kSwatchRadius,
                      [model = m_model] { model->copySource(); }}
        .updateView(m_swatch);
    const RGBAColor shown = m_model->shownColor(generated.source);
    // An override is set only where the two colours differ. Null takes away an earlier one, so the
    // swatch paints its own colour again once the simulation ends.
    m_swatch->setPaintedColor(shown == generated.source ? std::nullopt : std::optional<RGBAColor>(shown));
    QColor glow = toQColor(shown);
    // The glow scales with the colour's own alpha: 0.18 for an opaque source, 0.09 for a half
    // transparent one.
    glow.setAlphaF(0.18f * glow.alphaF());
    static_cast<QGraphicsDropShadowEffect*>(m_swatch->graphicsEffect())->setColor(glow);
    // Inside an animated update (a new palette) the name fades into the new one and the hex
    // digits roll upwards; otherwise they switch at once.
    using Transition = ui::TextLabel::ContentTransition;
    // A header that is not on screen switches its texts at once, since nobody would see the
    // transition.
    const bool animated = m_model->isAnimatingChange() && isVisible();
    m_name->setText(QString::fromStdString(generated.sourceName),
                    animated ? Transition::interpolate : Transition::none);
    m_hex->setText(hex, animated ? Transition::numericText : Transition::none);
    // The mark lies on the painted swatch, so its contrast is chosen against the shown colour and
    // not the true source.
    m_mark->setColor(ui::readableOn(shown));
    m_copy->setToolTip(QStringLiteral("Copy ") + hex);
    m_copy->setAccessibleName(QStringLiteral("Copy ") + hex);
    // The tint as painted: under a simulation the simulated source, its title readable on that.
    m_sample->setTint(toQColor(shown), ui::readableOn(shown));
}

void CaptureHeader::refreshColorVision() {
    // color() is the swatch's true colour, so each simulation is worked out from the original and
    // never from an earlier simulated result.
    for (DraggableColorView* recent : m_recent)
        recent->setPaintedColor(m_model->shownColor(recent->color()));
    const ColorVision vision = m_model->colorVision();
    m_visionChip->setVisible(vision != ColorVision::normal);
    // The length is passed along with the data, so the name needs no terminating zero.
    const QString name = QString::fromUtf8(displayName(vision).data(), qsizetype(displayName(vision).size()));
    m_visionChip->setText(name + QStringLiteral(" \u00D7"));
    // The accessible name leaves out the × and says what the chip means: "Deuteranopia ×" on
    // screen is read as "Viewing as deuteranopia".
    m_visionChip->setAccessibleName(QStringLiteral("Viewing as ") + name.toLower());
    m_visionChip->setAccessibleDescription(
        QStringLiteral("Turn the simulation off and view with normal vision"));
    m_visionChip->setToolTip(QStringLiteral("Viewing as ") + name.toLower() +
                             QStringLiteral(": click to turn off"));
}

void CaptureHeader::refreshSampling() {
    const bool sampling = m_model->isSampling();
    m_sample->setText(sampling ? QStringLiteral("Sampling\u2026") : QStringLiteral("Sample"));
    // Disabled while a pick is under way, so the button cannot ask for a second one.
    m_sample->setEnabled(!sampling);
    // The two texts differ in width, so the layout is told to ask for the size hint again.
    m_sample->updateGeometry();
}

// The model keeps one last copied id for all swatches, so copying another colour takes the mark
// off the source.
void CaptureHeader::refreshMark() {
    const auto& copied = m_model->lastCopiedID();
    showMark(copied && *copied == kSourceID.toStdString());
}

// Replaces the whole row, in the order the model gives. The constructor calls it before
// refreshColorVision, which goes through m_recent.
void CaptureHeader::refreshRecent() {
    for (DraggableColorView* old : m_recent) {
        // Out of the line at once; deleted later, since a click on it may be what changed the row.
        m_hexLine->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // The old swatches live until the event loop deletes them. Dropping them from the list now
    // keeps the other methods from using them.
    m_recent.clear();
    for (const NamedColor& recent : m_model->recentColors()) {
        const QString name = QString::fromStdString(recent.name);
        const QString hex = QString::fromStdString(recent.color.hex());
        // The colour is captured by value, because the model's list may change while the click is
        // handled and a reference into it would not outlast that.
        DraggableColorView* view = NativeColorSwatch{
            recent.color, QStringLiteral("Recent color ") + name, kRecentRadius,
            [model = m_model, color = recent.color] {
                model->useRecent(color);
            }}.makeView(this);
        view->setObjectName(QStringLiteral("recentSwatch"));
        view->setFixedSize(kRecentSide, kRecentSide);
        view->setDescription(QStringLiteral(
            "Click to make this color the source again, or drag it into a compatible color control."));
        view->setToolTip(name + u' ' + hex + QStringLiteral(" \u2014 click to use, drag to carry"));
        // A swatch made during a simulation must start out simulated, as colorVisionChanged will
        // not come again for it.
        view->setPaintedColor(m_model->shownColor(recent.color));
        ui::setCopyMenu(view, m_model, [recent] { return recent; });
        m_hexLine->addWidget(view, 0, Qt::AlignVCenter);
        m_recent << view;
    }
    // Sent after m_recent is complete, so a listener finds the new swatches and none of the old.
    emit recentSwatchesChanged();
}

// Returns the one text field and makes it if needed. beginEditing relies on this call to set
// m_field before using it.
QLineEdit* CaptureHeader::hexField() {
    // Made the first time it opens: a line edit lays out its text (loading its font) and takes
    // a style sheet as it is made, and the first frame shows neither.
    if (m_field)
        return m_field;
    // The field lies over the hex text only while it is open, so nothing moves.
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("sourceHexField"));
    m_field->setAccessibleName(QStringLiteral("Source color"));
    m_field->setPlaceholderText(QStringLiteral("#6E56CF, oklch(…), a name"));
    m_field->setFont(ui::font(13, QFont::Medium, true));
    m_field->hide();
    setFieldInvalid(false);
    // The filter is what gives the field its handling of Escape and of lost focus.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, &CaptureHeader::submitText);
    // textEdited comes from the user's typing and not from setText, so the first key after a
    // refused text clears the error look. beginEditing has to clear it by itself.
    connect(m_field, &QLineEdit::textEdited, this, [this] { setFieldInvalid(false); });
    return m_field;
}

void CaptureHeader::beginEditing() {
    hexField();
    // Asked for again while open, it only selects the text. Setting it anew would throw away what
    // has been typed.
    if (m_field->isVisible()) {
        m_field->selectAll();
        return;
    }
    // Over the whole line, recent colours included: room for the longer colour texts.
    m_field->setGeometry(m_hexLine->geometry().adjusted(-4, -3, 4, 3));
    m_field->setText(m_hex->text());
    setFieldInvalid(false);
    // Opens an entry in the model, which endEditing or the loss of focus closes with
    // cancelSourceEntry. Each new way of closing the field must do the same.
    m_model->beginSourceEntry();
    m_field->show();
    m_field->raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

// Closes the field after Escape or an accepted colour, and does nothing if it was never made or is
// not visible.
void CaptureHeader::endEditing() {
    if (!m_field || !m_field->isVisible())
        return;
    // Hidden before the focus moves to the swatch: the FocusOut branch of eventFilter tests
    // isVisible(), so it does not cancel the entry a second time.
    m_field->hide();
    setFieldInvalid(false);
    m_model->cancelSourceEntry(); // after a colour was applied, this changes nothing
    m_swatch->setFocus(Qt::OtherFocusReason);
}

void CaptureHeader::submitText() {
    // The model alone decides what counts as a colour. If it refuses, the field stays open with
    // the text selected, so the next key replaces it.
    const CommandOutcome outcome = m_model->setSourceFromText(m_field->text());
    if (outcome.succeeded) {
        endEditing();
        return;
    }
    setFieldInvalid(true);
    m_field->selectAll();
}

// Needs m_field to exist, so callers go through hexField or check it first. An invalid text gives
// "border: 2px solid #D92D20", otherwise the border is 1px in the palette's highlight colour as it
// is at this call.
void CaptureHeader::setFieldInvalid(bool invalid) {
    m_field->setProperty("invalid", invalid);
    const QString border = invalid ? QStringLiteral("#D92D20") : palette().color(QPalette::Highlight).name();
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { border: %1px solid %2; border-radius: 5px; padding: 0 3px; }")
            .arg(invalid ? 2 : 1)
            .arg(border));
}

// The colour is worked out at each call, so the outline suits a source or simulation that has
// changed since the last drag. Raising it keeps it above the copy mark, which is also a child of
// the swatch.
void CaptureHeader::setDropOutline(bool shown) {
    static_cast<DropOutline*>(m_dropOutline)
        ->setColor(ui::readableOn(m_model->shownColor(m_model->generated().source)));
    m_dropOutline->setVisible(shown);
    m_dropOutline->raise();
}

bool CaptureHeader::hasDropOutline() const {
    // Also false while the header itself is hidden, even if the outline has been turned on,
    // because isVisible() takes the parents into account.
    return m_dropOutline->isVisible();
}

// Watches the two labels and the text field. Returning true ends the event here; whatever is not
// handled goes on to its widget.
bool CaptureHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_hex && event->type() == QEvent::MouseButtonRelease) {
        beginEditing();
        return true;
    }
    if (watched == m_name && event->type() == QEvent::MouseButtonDblClick) {
        beginEditing();
        return true;
    }
    if (m_field && watched == m_field) {
        // Escape arrives twice, first as the ShortcutOverride accepted below and then as this key
        // press. Accepting the first makes Qt deliver the key to the field and not to a shortcut,
        // and this branch then closes it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            endEditing(); // the text typed is dropped; the hex text shows again
            return true;
        }
        // Escape must close the field, not the panel.
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        // A click elsewhere drops the typed text too. endEditing is not used here because it would
        // pull the focus back to the swatch from where the user has just put it. The event still
        // goes on, so the line edit can handle its own loss of focus.
        if (event->type() == QEvent::FocusOut && m_field->isVisible()) {
            m_field->hide();
            setFieldInvalid(false);
            m_model->cancelSourceEntry();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace huewick
