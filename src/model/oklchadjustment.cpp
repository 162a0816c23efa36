/*
 * Turns edits of single OKLCH channels into source changes of the model, and keeps the channels as
 * asked where the resulting colour can't hold them. Every setter ends in apply(), which changes
 * the source and records the asked channels in the history. Changes from elsewhere arrive through
 * the model's signal and are read in by readSource(). beginChange() and endChange() nest by a
 * depth count, and the outermost pair forms one history group.
 */
#include "model/oklchadjustment.h"

#include "model/huewickmodel.h"
#include "model/sourcehistory.h"

#include <QLocale>

#include <cmath>

namespace huewick {
namespace {

// The field shows lightness and alpha in per cent.
double scale(OklchChannel channel) {
    // Stored values are multiplied by this to be shown and typed ones divided by it: 0.5417 shows
    // as 54.17.
    return channel == OklchChannel::lightness || channel == OklchChannel::alpha ? 100.0 : 1.0;
}

int decimals(OklchChannel channel) {
    return channel == OklchChannel::chroma ? 4 : 2;
}

} // namespace

QString OklchAdjustment::unitText(OklchChannel channel) {
    switch (channel) {
    case OklchChannel::lightness:
    case OklchChannel::alpha:
        return QStringLiteral(" %");
    case OklchChannel::hue:
        return QStringLiteral("\u00B0");
    case OklchChannel::chroma:
        break;
    }
    return {};
}

OklchAdjustment::OklchAdjustment(HuewickModel* model, SourceHistory* history)
    : QObject(model), m_model(model), m_history(history) {
    readSource();
    connect(model, &HuewickModel::generatedChanged, this, &OklchAdjustment::sourceChanged);
}

// The asked channels count only if the history entry belongs to the model's present source and
// they still give that colour. Otherwise the channels come from the colour itself, which for a
// grey has no hue to give back.
void OklchAdjustment::readSource() {
    const RGBAColor& source = m_model->generated().source;
    const SourceHistory::Entry& entry = m_history->current();
    // An undo back to an adjusted source brings back what was set to make it.
    const OklchChannels values = entry.asked && entry.source == source && entry.asked->color() == source
                                     ? *entry.asked
                                     : OklchChannels::of(source);
    if (values == m_values)
        return;
    // Has to be taken before m_values is replaced, as isOutsideSRGB() reads it.
    const bool wasOutside = isOutsideSRGB();
    m_values = values;
    emit valuesChanged();
    if (wasOutside != isOutsideSRGB())
        emit outsideSRGBChanged();
}

// During apply()'s own changeSource() call the signal is ignored. Reading the source then would
// replace the asked channels before they are recorded.
void OklchAdjustment::sourceChanged() {
    if (!m_setting)
        readSource();
}

void OklchAdjustment::open() {
    if (m_open)
        return;
    readSource();
    m_open = true;
    emit openChanged();
}

void OklchAdjustment::close() {
    if (!m_open)
        return;
    // Unwinds nested changes too: at depth 2 this runs twice, and the second call closes the
    // history group.
    while (m_changeDepth > 0)
        endChange();
    m_open = false;
    emit openChanged();
}

void OklchAdjustment::toggle() {
    if (m_open)
        close();
    else
        open();
}

QString OklchAdjustment::fallbackText() const {
    if (!isOutsideSRGB())
        return {};
    return QStringLiteral("outside sRGB \u00B7 shown as ") + QString::fromStdString(m_values.color().hex());
}

QString OklchAdjustment::channelName(OklchChannel channel) {
    switch (channel) {
    case OklchChannel::lightness:
        return QStringLiteral("Lightness");
    case OklchChannel::chroma:
        return QStringLiteral("Chroma");
    case OklchChannel::hue:
        return QStringLiteral("Hue");
    case OklchChannel::alpha:
        return QStringLiteral("Alpha");
    }
    return {};
}

double OklchAdjustment::shownValue(OklchChannel channel) const {
    // As the field shows it: 55, not 55.000000000000007.
    const double factor = std::pow(10.0, decimals(channel));
    // Adding 0.0 turns a negative zero into a plain one, so no "-0" is shown.
    return std::round(m_values.value(channel) * scale(channel) * factor) / factor + 0.0;
}

double OklchAdjustment::shownMaximum(OklchChannel channel) {
    return channelRange(channel).maximum * scale(channel);
}

double OklchAdjustment::shownUnit(OklchChannel channel) {
    return channelRange(channel).unit * scale(channel);
}

void OklchAdjustment::setShownValue(OklchChannel channel, double value) {
    setValue(channel, value / scale(channel));
}

QString OklchAdjustment::fieldText(OklchChannel channel) const {
    const QLocale locale;
    const int places = decimals(channel);
    QString text = locale.toString(shownValue(channel), 'f', places); // already rounded
    // "50.20" becomes "50.2", and "100.00" becomes "100." and then loses its point. Chroma keeps
    // its zeros.
    if (channel != OklchChannel::chroma) {                            // "54.17", "100", "50.2"
        const QString point = locale.decimalPoint();
        while (text.endsWith(u'0') && text.contains(point))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString OklchAdjustment::valueText(OklchChannel channel) const {
    return fieldText(channel) + unitText(channel);
}

void OklchAdjustment::beginChange() {
    if (m_changeDepth++ == 0) {
        m_changed = false;
        m_history->beginGroup();
    }
}

// A call with no change open does nothing, so an end that comes after close() has ended the change
// is harmless.
void OklchAdjustment::endChange() {
    if (m_changeDepth == 0 || --m_changeDepth > 0)
        return;
    m_history->endGroup();
    // The source already has its final value from the steps; this repeats it as adjusted to mark
    // the end of the change.
    if (m_changed)
        m_model->changeSource(m_model->generated().source, HuewickModel::SourceChange::adjusted);
    m_changed = false;
}

// Different channels can give the same colour: turning the hue at chroma 0 leaves the source
// alone, yet the new hue is recorded and signalled. A call outside a change wraps itself in one.
void OklchAdjustment::apply(const OklchChannels& values) {
    if (values == m_values)
        return;
    const bool alone = m_changeDepth == 0;
    if (alone)
        beginChange();
    const bool wasOutside = isOutsideSRGB();
    m_values = values;
    const RGBAColor color = values.color();
    if (color != m_model->generated().source) {
        m_setting = true;
        m_model->changeSource(color, HuewickModel::SourceChange::adjusting);
        m_setting = false;
        m_changed = true;
    }
    m_history->setAsked(values);
    emit valuesChanged();
    if (wasOutside != isOutsideSRGB())
        emit outsideSRGBChanged();
    if (alone)
        endChange();
}

void OklchAdjustment::setValue(OklchChannel channel, double value) {
    apply(m_values.with(channel, value));
}

void OklchAdjustment::step(OklchChannel channel, int units) {
    const ChannelRange range = channelRange(channel);
    // Steps land on whole units: from a value between two, the first step goes to the next one.
    const double at = m_values.value(channel) / range.unit;
    const double nearest = std::round(at);
    double target;
    // From 54.17 one step up gives 55 and one down 54; three up give 57. The tolerance takes
    // 55.00000000000001 as 55, since otherwise a step down would land on 55 again. Zero units
    // round to the nearest whole unit.
    if (std::abs(at - nearest) < 1e-6 || units == 0)
        target = nearest + units;
    else
        target = units > 0 ? std::ceil(at) + (units - 1) : std::floor(at) + (units + 1);
    setValue(channel, target * range.unit);
}

void OklchAdjustment::setToEnd(OklchChannel channel, bool maximum) {
    const ChannelRange range = channelRange(channel);
    setValue(channel, maximum ? range.maximum : range.minimum);
}

CommandOutcome OklchAdjustment::setFromText(OklchChannel channel, const QString& typed) {
    const double top = shownMaximum(channel);
    const QLocale locale;
    const QString unit = unitText(channel).trimmed();
    const QString range = channel == OklchChannel::chroma
                              ? QStringLiteral("0 to ") + locale.toString(top, 'f', 2)
                              : QStringLiteral("0 to ") + locale.toString(top, 'f', 0) + u' ' + unit;
    const QString refusal = channelName(channel) + QStringLiteral(" takes ") + range.trimmed();
    QString text = typed.trimmed();
    if (!unit.isEmpty() && text.endsWith(unit))
        text = text.chopped(unit.size()).trimmed();
    // The locale's decimal separator and the point both read; nothing else (no group separators).
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    // With a decimal comma "54,17" has become "54.17" by now, while "1.000,5" has become "1.000.5"
    // and is refused.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double shown = c.toDouble(text, &ok);
    // NaN would pass both comparisons, hence the test for a finite number. The bounds are in shown
    // units.
    if (!ok || !std::isfinite(shown) || shown < 0 || shown > top)
        return m_model->report(false, refusal);
    beginChange();
    setValue(channel, shown / scale(channel));
    endChange();
    // Read after endChange(), which may have set a new status. Typing the value already set counts
    // as success too.
    return {true, m_model->status()};
}

} // namespace huewick
