#pragma once

#include "color/oklchchannels.h"
#include "model/commandoutcome.h"

#include <QObject>
#include <QString>

namespace huewick {

class HuewickModel;
class SourceHistory;

// Adjusting the source colour in OKLCH: the four channels the Adjust view shows, what each
// command does to them, and the source they give. While open it keeps the channels as they were
// set (a hue at chroma 0, a chroma outside sRGB); a source set any other way (a paste, an undo)
// is read in again. Outside sRGB the source is the fallback the colour reader gives the same
// oklch() text. A part of the model: made by it, living as long.
class OklchAdjustment : public QObject {
    Q_OBJECT

  public:
    OklchAdjustment(HuewickModel* model, SourceHistory* history);

    bool isOpen() const { return m_open; }
    // Opens with the source's channels; closing ends any change that is still going on.
    void open();
    void close();
    void toggle();

    const OklchChannels& values() const { return m_values; }
    bool isOutsideSRGB() const { return !m_values.insideSRGB(); }
    // "outside sRGB · shown as #5B40FF" while the asked colour lies outside sRGB, else empty.
    QString fallbackText() const;

    // "Lightness", "Chroma", "Hue", "Alpha".
    static QString channelName(OklchChannel channel);
    // The unit after a value: " %" (lightness, alpha), "°" (hue), none for chroma.
    static QString unitText(OklchChannel channel);
    // The value as its number field shows it, in the locale's digits: "54.17" (lightness and alpha
    // in per cent, two decimals at most), "0.1790" (chroma, four), "288.03" (hue, two).
    QString fieldText(OklchChannel channel) const;
    // The value with its unit: "54.17 %", "0.1790", "288.03°", "100 %".
    QString valueText(OklchChannel channel) const;
    // The channel's value and range in the units the field shows (per cent for lightness and
    // alpha), rounded as the field shows it: what a screen reader reports.
    double shownValue(OklchChannel channel) const;
    static double shownMaximum(OklchChannel channel);
    static double shownUnit(OklchChannel channel);

    // A change that lasts (a drag, a key held down, a text entered): its every step is one undo
    // step and, when it ends having changed the source, one recent colour and the status
    // "Adjusted <name> · <hex>". Calls outside a change are each a change of their own.
    void beginChange();
    void endChange();

    // Sets one channel (clamped into its range); the palette follows at once.
    void setValue(OklchChannel channel, double value);
    // Sets one channel from a value in the field's units (per cent for lightness and alpha).
    void setShownValue(OklchChannel channel, double value);
    // Steps one channel by `units` of its unit (1 %, 0.005, 1°, 1 %), held inside its range.
    void step(OklchChannel channel, int units);
    // To the channel's minimum or maximum.
    void setToEnd(OklchChannel channel, bool maximum);
    // A typed value, in the field's units, with the locale's decimal separator or a point, and
    // the unit (%, °) or none. A number outside what the slider reaches, or no number, changes
    // nothing and is refused: "Lightness takes 0 to 100 %" and so on.
    CommandOutcome setFromText(OklchChannel channel, const QString& text);

  signals:
    void openChanged();
    void valuesChanged();
    // The asked colour went outside sRGB or came back inside.
    void outsideSRGBChanged();

  private:
    void apply(const OklchChannels& values);
    void sourceChanged();
    void readSource();

    HuewickModel* m_model;
    SourceHistory* m_history;
    bool m_open = false;
    OklchChannels m_values;
    int m_changeDepth = 0;
    bool m_changed = false;
    bool m_setting = false;
};

} // namespace huewick
