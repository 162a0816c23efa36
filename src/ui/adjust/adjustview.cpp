/*
 * Lays out one row per OKLCH channel, with a slider and a text field, above a fallback notice, and
 * keeps the fields in step with the model's adjustment. Values flow from the model through
 * valuesChanged into refreshFields() and refreshFallback(). Typed text flows back through
 * submit(), on Return or when a field loses focus. The line edit's modified flag separates text
 * the user is typing from text the view has put there, and the "invalid" property records a
 * refused entry.
 */
#include "ui/adjust/adjustview.h"

#include "model/huewickmodel.h"
#include "model/oklchadjustment.h"
#include "ui/adjust/channelslider.h"
#include "ui/adjust/fallbacknotice.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QAccessible>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace huewick {
namespace {

// The constructor appends sliders and fields in this order, while slider() and field() index them
// by the enumerator's value, so the order here must match the enum's.
constexpr OklchChannel kChannels[] = {OklchChannel::lightness, OklchChannel::chroma, OklchChannel::hue,
                                      OklchChannel::alpha};

// The accessible name carries the unit because the visible unit is a separate label beside the
// field.
QString fieldName(OklchChannel channel) {
    switch (channel) {
    case OklchChannel::lightness:
        return QStringLiteral("Lightness in per cent");
    case OklchChannel::chroma:
        return QStringLiteral("Chroma");
    case OklchChannel::hue:
        return QStringLiteral("Hue in degrees");
    case OklchChannel::alpha:
        return QStringLiteral("Alpha in per cent");
    }
    return {};
}

} // namespace

AdjustView::AdjustView(HuewickModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("AdjustView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (OklchChannel channel : kChannels) {
        auto* name = new ui::TextLabel(OklchAdjustment::channelName(channel), this);
        name->setFont(ui::font(11, QFont::Medium));
        name->setLevel(ui::Level::secondary);
        name->setFixedWidth(62);
        auto* slider = new ChannelSlider(model, channel, this);
        slider->setObjectName(QStringLiteral("slider") + OklchAdjustment::channelName(channel));
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field") + OklchAdjustment::channelName(channel));
        field->setAccessibleName(fieldName(channel));
        field->setFont(ui::font(12, QFont::Normal, true));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(64);
        // Lets eventFilter() see the field lose focus, which is when unfinished typing is entered.
        field->installEventFilter(this);
        auto* unit = new ui::TextLabel(OklchAdjustment::unitText(channel).trimmed(), this);
        unit->setFont(ui::font(11));
        unit->setLevel(ui::Level::tertiary);
        unit->setFixedWidth(12);
        grid->addWidget(name, row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(field, row, 2);
        grid->addWidget(unit, row, 3);
        m_sliders << slider;
        m_fields << field;
        connect(field, &QLineEdit::returnPressed, this, [this, channel] { submit(channel); });
        // textEdited comes from the user's edits and not from setText(), so the outline of a
        // refused value goes at the next keystroke, before the text is judged again.
        connect(field, &QLineEdit::textEdited, this, [this, field] { setFieldInvalid(field, false); });
        setFieldInvalid(field, false);
        ++row;
    }
    layout->addLayout(grid);

    m_fallback = new FallbackNotice(this);
    m_fallback->setObjectName(QStringLiteral("fallbackLine"));
    m_fallback->setFont(ui::font(11, QFont::Medium));
    m_fallback->setLevel(ui::Level::secondary);
    // Its room is kept while it is hidden, so nothing below it moves when it comes and goes.
    m_fallback->setMinimumHeight(m_fallback->sizeHint().height());
    layout->addWidget(m_fallback);

    OklchAdjustment& adjust = model->adjustment();
    connect(&adjust, &OklchAdjustment::valuesChanged, this, &AdjustView::refreshFields);
    connect(&adjust, &OklchAdjustment::valuesChanged, this, &AdjustView::refreshFallback);
    // The signals report later changes only; these two calls show the values the model holds
    // already.
    refreshFields();
    refreshFallback();
}

ChannelSlider* AdjustView::slider(OklchChannel channel) const {
    return m_sliders[static_cast<int>(channel)];
}

QLineEdit* AdjustView::field(OklchChannel channel) const {
    return m_fields[static_cast<int>(channel)];
}

// Row by row, each slider is followed by its own field.
QList<QWidget*> AdjustView::focusChain() const {
    QList<QWidget*> chain;
    for (int i = 0; i < m_sliders.size(); ++i)
        chain << m_sliders[i] << m_fields[i];
    return chain;
}

void AdjustView::refreshFields() {
    const OklchAdjustment& adjust = m_model->adjustment();
    for (OklchChannel channel : kChannels) {
        QLineEdit* f = field(channel);
        // What is being typed stays until it is entered or the field is left.
        if (f->hasFocus() && f->isModified())
            continue;
        const QString text = adjust.fieldText(channel);
        // Setting text moves the cursor and drops the selection and undo history, so a field that
        // already shows the value is left alone.
        if (f->text() != text)
            f->setText(text);
        setFieldInvalid(f, false);
    }
}

void AdjustView::refreshFallback() {
    m_fallback->setNotice(m_model->adjustment().fallbackText());
}

void AdjustView::submit(OklchChannel channel) {
    QLineEdit* f = field(channel);
    // Return in an untouched field does nothing, so displayed text that nobody typed is not parsed
    // back into the model.
    if (!f->isModified())
        return;
    const CommandOutcome outcome = m_model->adjustment().setFromText(channel, f->text());
    if (!outcome.succeeded) {
        // The refused text stays, selected, so that typing replaces it; the modified flag also
        // stays set, which keeps refreshFields() from overwriting it while the field has focus.
        setFieldInvalid(f, true);
        f->selectAll();
        return;
    }
    // A refreshFields() during setFromText() skips this field if it is still focused and modified,
    // so the model's own wording of the value is put in here.
    f->setModified(false);
    f->setText(m_model->adjustment().fieldText(channel));
}

void AdjustView::setFieldInvalid(QLineEdit* field, bool invalid) {
    // A property never set is not valid, so the first call always passes. Later calls with the
    // same state, such as one per keystroke, avoid setting the style sheet again.
    if (field->property("invalid").isValid() && field->property("invalid").toBool() == invalid)
        return;
    field->setProperty("invalid", invalid);
    // A refused value is outlined in red until it is changed; the status says what is accepted.
    field->setStyleSheet(invalid
                             ? QStringLiteral("QLineEdit { border: 2px solid #D92D20; border-radius: 5px; "
                                              "padding: 0 3px; }")
                             : QString());
}

bool AdjustView::eventFilter(QObject* watched, QEvent* event) {
    // The reason for losing focus is not examined, so switching to another window enters the text
    // too.
    if (event->type() == QEvent::FocusOut) {
        for (OklchChannel channel : kChannels)
            if (watched == field(channel) && field(channel)->isModified()) {
                // Leaving a field enters what it holds; a refused text goes back to the value.
                submit(channel);
                // After submit() the property is true only if the text was refused. Clearing the
                // modified flag lets refreshFields() replace that text with the model's value and
                // remove the outline.
                if (field(channel)->property("invalid").toBool()) {
                    field(channel)->setModified(false);
                    refreshFields();
                }
            }
    }
    // The event is passed on, so the line edit still does its own focus-out handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace huewick
