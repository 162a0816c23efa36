/*
 * Drives the model's OKLCH adjustment and checks that its channels, the texts it shows and the
 * model's source colour agree. The fixture builds a model on #6E56CF with fake services and a
 * saved file in a temporary folder. A test opens the adjustment first, then sets, steps or types a
 * channel, and reads the result back through valueText(), values() or the generated source. The
 * model and its adjustment share that source, so a change has to show on both sides.
 */
#include "color/colortext.h"
#include "model/huewickmodel.h"
#include "model/oklchadjustment.h"
#include "model/servicefakes.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace huewick;
using namespace huewick::testing;

namespace {

class Adjust : public ::testing::Test {
  protected:
    // Declared before the model because make() reads dir.path() while the members are being
    // initialised. Members are destroyed in reverse order, so the folder also outlives the model.
    QTemporaryDir dir;
    std::unique_ptr<HuewickModel> model = make("#6E56CF");
    // Bound once, to the first model's adjustment; a test that builds another model has to use
    // that model's own adjustment().
    OklchAdjustment& adjust = model->adjustment();

    std::unique_ptr<HuewickModel> make(const char* hex) {
        HuewickModel::Services services{PalettePersistence(dir.path() + "/saved.json"),
                                        std::make_shared<FakeInstaller>(), std::make_shared<FakePasteboard>(),
                                        nullptr};
        // Delayed work is dropped and never run, so no result here depends on a timer.
        services.runLater = [](std::chrono::milliseconds, const std::function<void()>&) {};
        return std::make_unique<HuewickModel>(*RGBAColor::fromHex(hex), std::move(services));
    }
    std::string source() const { return model->generated().source.hex(); }
    // A number as this locale writes it ("54.17", "54,17").
    static QString local(const char* text) {
        // QString::replace changes every point, so the text should hold one number and no other
        // point.
        return QString::fromUtf8(text).replace(u'.', QLocale().decimalPoint());
    }
};

TEST_F(Adjust, OpensWithTheSourcesChannelsAndShowsThem) {
    adjust.open();
    EXPECT_TRUE(adjust.isOpen());
    // Lightness is held as a fraction and shown as a percentage, so about 0.5417 reads 54.17 %.
    // Chroma has four decimals, and a whole percentage has none, which is why 100 % needs no
    // local().
    EXPECT_EQ(adjust.valueText(OklchChannel::lightness), local("54.17") + " %");
    EXPECT_EQ(adjust.valueText(OklchChannel::chroma), local("0.1790"));
    EXPECT_EQ(adjust.valueText(OklchChannel::hue), local("288.03") + "\u00B0");
    EXPECT_EQ(adjust.valueText(OklchChannel::alpha), "100 %");
    EXPECT_TRUE(adjust.fallbackText().isEmpty());
    // Opening changes nothing: the source is the exact colour it was.
    EXPECT_EQ(model->generated().source, *RGBAColor::fromHex("#6E56CF"));
}

// Past sRGB the source is the colour reader's fallback of the same oklch() text, the view says
// which, and every other output holds that fallback; Copy OKLCH copies it too.
TEST_F(Adjust, OutsideSRGBTheSourceIsTheReadersFallback) {
    adjust.open();
    // 0.3 is inside the channel's range, which ends at 0.37, but outside sRGB at this lightness
    // and hue.
    adjust.setValue(OklchChannel::chroma, 0.3);
    ASSERT_TRUE(adjust.isOutsideSRGB());
    const OklchChannels& v = adjust.values();
    const auto read =
        ColorText::read(QStringLiteral("oklch(%1 %2 %3)")
                            .arg(QString::number(v.lightness, 'g', 17), QString::number(v.chroma, 'g', 17),
                                 QString::number(v.hue, 'g', 17))
                            .toStdString());
    // The same fallback reached without going through text. The source has to equal it exactly,
    // while the colour read from text is compared by its hex.
    const RGBAColor fallback = ColorText::fromOKLCH(adjust.values().oklch(), 1);
    EXPECT_EQ(model->generated().source, fallback);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->hex(), fallback.hex());
    EXPECT_EQ(adjust.fallbackText(),
              QString::fromStdString("outside sRGB \u00B7 shown as " + fallback.hex()));
    // The fields keep the asked chroma, not the fallback's.
    EXPECT_EQ(adjust.valueText(OklchChannel::chroma), local("0.3000"));
    // Back inside sRGB the notice goes away, so it follows the present values and not the last
    // fallback.
    adjust.setValue(OklchChannel::chroma, 0.1);
    EXPECT_FALSE(adjust.isOutsideSRGB());
    EXPECT_TRUE(adjust.fallbackText().isEmpty());
}

// At chroma 0 the colour is a grey, from which no hue can be read back, so the hue shown has to
// come from the adjustment's own values. Raising chroma to 0.179028 again gives the starting hex
// only if that hue was kept.
TEST_F(Adjust, HueStaysWhereChromaReachesZero) {
    adjust.open();
    adjust.setValue(OklchChannel::chroma, 0);
    EXPECT_EQ(adjust.valueText(OklchChannel::hue), local("288.03") + "\u00B0");
    adjust.setValue(OklchChannel::chroma, 0.179028);
    EXPECT_EQ(source(), "#6E56CF");
}

// Keys: one unit, ten units, the ends; held inside the range.
TEST_F(Adjust, StepsLandOnWholeUnitsAndStopAtTheEnds) {
    // A step goes to the next whole unit in its direction and counts on from there. From 54.17 %,
    // +1 gives 55, -1 gives 54 and +10 gives 64, not 64.17. Chroma's unit is 0.005, so 0.1790 goes
    // up to 0.1800 or down to 0.1750. Hue stops at 360 and does not wrap.
    struct Case {
        OklchChannel channel;
        int units;
        const char* expected;
    } cases[] = {
        {OklchChannel::lightness, 1, "55 %"},    {OklchChannel::lightness, -1, "54 %"},
        {OklchChannel::lightness, 10, "64 %"},   {OklchChannel::chroma, 1, "0.1800"},
        {OklchChannel::chroma, -1, "0.1750"},    {OklchChannel::hue, 1, "289\u00B0"},
        {OklchChannel::hue, -10, "279\u00B0"},   {OklchChannel::alpha, -1, "99 %"},
        {OklchChannel::alpha, 10, "100 %"},      {OklchChannel::hue, 1000, "360\u00B0"},
        {OklchChannel::lightness, -1000, "0 %"},
    };
    for (const Case& c : cases) {
        // A new model for each row, since every expected value counts from the starting colour.
        auto m = make("#6E56CF");
        m->adjustment().open();
        m->adjustment().step(c.channel, c.units);
        EXPECT_EQ(m->adjustment().valueText(c.channel), local(c.expected))
            << OklchAdjustment::channelName(c.channel).toStdString() << " " << c.units;
    }
    adjust.open();
    // The ends are the channel's and not those of sRGB: chroma goes to 0.37 even where 0.3 is
    // already outside.
    adjust.setToEnd(OklchChannel::chroma, true);
    EXPECT_EQ(adjust.valueText(OklchChannel::chroma), local("0.3700"));
    adjust.setToEnd(OklchChannel::alpha, false);
    EXPECT_EQ(adjust.valueText(OklchChannel::alpha), "0 %");
    EXPECT_EQ(model->generated().source.alpha, 0.0);
}

// Fields take exactly what the sliders reach, with the point or the locale's separator and with
// or without the unit; everything else is refused and changes nothing.
TEST_F(Adjust, TypedValuesInsideTheRangeOnly) {
    // The ends count as inside, so 100 is taken, but 100.01 is refused and not pulled back to 100.
    // A unit has to be the channel's own: hue refuses "20%", and chroma, which has no unit,
    // refuses "0.1%".
    struct Case {
        OklchChannel channel;
        QString text;
        const char* shown; // nullptr: refused
    } cases[] = {
        {OklchChannel::lightness, "60", "60 %"},
        {OklchChannel::lightness, " 60.5 % ", "60.5 %"},
        {OklchChannel::lightness, local("60.5"), "60.5 %"},
        {OklchChannel::lightness, "100", "100 %"},
        {OklchChannel::lightness, "0", "0 %"},
        {OklchChannel::chroma, "0.37", "0.3700"},
        {OklchChannel::chroma, ".2", "0.2000"},
        {OklchChannel::hue, "360°", "360\u00B0"},
        {OklchChannel::alpha, "50%", "50 %"},
        {OklchChannel::lightness, "100.01", nullptr},
        {OklchChannel::lightness, "-1", nullptr},
        {OklchChannel::chroma, "0.38", nullptr},
        {OklchChannel::hue, "361", nullptr},
        {OklchChannel::hue, "20%", nullptr},
        {OklchChannel::chroma, "0.1%", nullptr},
        {OklchChannel::alpha, "abc", nullptr},
        {OklchChannel::alpha, "", nullptr},
        {OklchChannel::lightness, "nan", nullptr},
        {OklchChannel::lightness, "inf", nullptr},
        {OklchChannel::lightness, "1.000.000", nullptr},
        {OklchChannel::lightness, "5 0", nullptr},
    };
    for (const Case& c : cases) {
        auto m = make("#6E56CF");
        OklchAdjustment& a = m->adjustment();
        a.open();
        // A copy and not a reference, so it still holds the old channels after setFromText().
        const OklchChannels before = a.values();
        const CommandOutcome outcome = a.setFromText(c.channel, c.text);
        if (c.shown) {
            EXPECT_TRUE(outcome.succeeded) << c.text.toStdString();
            EXPECT_EQ(a.valueText(c.channel), local(c.shown)) << c.text.toStdString();
        } else {
            EXPECT_FALSE(outcome.succeeded) << c.text.toStdString();
            EXPECT_EQ(a.values(), before) << c.text.toStdString();
            // Only the start of the message is compared, because the upper end differs from
            // channel to channel.
            EXPECT_TRUE(m->status().startsWith(OklchAdjustment::channelName(c.channel) + " takes 0 to "))
                << m->status().toStdString();
        }
    }
}

// A change that lasts adds one recent colour at its end, not one per step, and a change that moves
// nothing adds none.
TEST_F(Adjust, OneRecentColorWhenAChangeEnds) {
    adjust.open();
    // Twenty steps from 288.03° end at 308°, short of the 360° stop, so each one really moves the
    // hue.
    adjust.beginChange();
    for (int i = 0; i < 20; ++i)
        adjust.step(OklchChannel::hue, 1);
    EXPECT_TRUE(model->recentColors().empty());
    adjust.endChange();
    ASSERT_EQ(model->recentColors().size(), 1u);
    // The entry is the colour the change ended on, not one it passed through.
    EXPECT_EQ(model->recentColors()[0].color, model->generated().source);
    EXPECT_TRUE(model->status().startsWith("Adjusted "));

    adjust.beginChange();
    adjust.setToEnd(OklchChannel::alpha, true); // already there
    adjust.endChange();
    EXPECT_EQ(model->recentColors().size(), 1u);
}

// A source set another way while the view is open is read in again.
TEST_F(Adjust, ASourceFromOutsideIsReadAgain) {
    adjust.open();
    // Chroma 0 leaves the old hue of 288.03° held in the adjustment, so reading 29.23°, the hue of
    // #FF0000, shows that the new source replaced it.
    adjust.setValue(OklchChannel::chroma, 0);
    model->setSourceFromText(QStringLiteral("#FF0000"));
    EXPECT_EQ(adjust.valueText(OklchChannel::hue), local("29.23") + "\u00B0");
    EXPECT_EQ(model->selectedTab(), WorkspaceTab::studio);
}

} // namespace
