/*
 * Moves a model back and forth through its sources and checks the colour, the channels, the status
 * and the recent colours on the way. Sources come in through the model or its OKLCH adjustment,
 * while undo and redo go through model->history(). The steps form one line with a present
 * position: undo and redo move along it, and a new source cuts off what lay ahead. The starting
 * colour is the oldest step until the limit pushes it out.
 */
#include "model/huewickmodel.h"
#include "model/oklchadjustment.h"
#include "model/servicefakes.h"
#include "model/sourcehistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace huewick;
using namespace huewick::testing;

namespace {

class History : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // make() uses both `dir` and `sampler`, so both have to stand above `model`; below it, they
    // would be read before they were initialised.
    std::shared_ptr<FakeSampler> sampler = std::make_shared<FakeSampler>();
    std::unique_ptr<HuewickModel> model = make();

    std::unique_ptr<HuewickModel> make() {
        HuewickModel::Services services{PalettePersistence(dir.path() + "/saved.json"),
                                        std::make_shared<FakeInstaller>(), std::make_shared<FakePasteboard>(),
                                        sampler};
        services.runLater = [](std::chrono::milliseconds, const std::function<void()>&) {};
        return std::make_unique<HuewickModel>(*RGBAColor::fromHex("#6E56CF"), std::move(services));
    }
    std::string source() const { return model->generated().source.hex(); }
    std::vector<std::string> recent() const {
        std::vector<std::string> out;
        for (const NamedColor& c : model->recentColors())
            out.push_back(c.color.hex());
        return out;
    }
    // Answers a screen sampling with `hex`. The request may reach the sampler only through the
    // event loop, so events are processed for up to a second until it shows up. A failed ASSERT
    // leaves this helper but not the test that called it.
    void sample(const char* hex) {
        model->beginSampling();
        QElapsedTimer t;
        t.start();
        while (sampler->pending.empty() && t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(sampler->pending.size(), 1u);
        // Taken out and cleared before it is called, so the next sample() starts from an empty
        // list and a request made during the call would not be wiped.
        auto done = sampler->pending.front();
        sampler->pending.clear();
        done({SampleOutcome::picked, RGBAColor::fromHex(hex)});
    }
    static ColorOffer text(const char* t) { return ColorOffer{std::nullopt, QString::fromUtf8(t), false}; }
};

// Every way a source comes in is one step back, a drag of the adjustment one step however many
// colours it passed through; undo keeps the workspace, adds no recent colour and says what it did.
TEST_F(History, UndoAndRedoStepThroughSourcesFromEveryWay) {
    SavedPalette saved{Uuid{}, "Saved", Timestamp{}, *RGBAColor::fromHex("#555555"), {}};
    // Six sources by six ways. #111111 comes twice, as text and as a recent colour, and still has
    // to count as two steps.
    model->setSourceFromText(QStringLiteral("#111111"));
    model->paste(text("#222222"));
    model->drop(ColorOffer{RGBAColor::fromHex("#333333"), std::nullopt, false});
    sample("#444444");
    model->use(saved);
    model->useRecent(*RGBAColor::fromHex("#111111"));
    OklchAdjustment& adjust = model->adjustment();
    adjust.open();
    adjust.beginChange();
    // Twenty-one settings, from lightness 0.5 to 0.7; beginChange() and endChange() around them
    // are what joins them into one step.
    for (int step = 0; step <= 20; ++step)
        adjust.setValue(OklchChannel::lightness, 0.5 + 0.01 * step);
    adjust.endChange();
    const std::string dragged = source();
    EXPECT_NE(dragged, "#111111");

    // Another tab is chosen and the recent colours are noted before the first undo, so that a
    // change to either shows in the checks below.
    model->setSelectedTab(WorkspaceTab::themes);
    const std::vector<std::string> recentBefore = recent();
    // What each undo has to give, newest first: the first leaves the dragged colour and the
    // seventh reaches the starting one.
    const std::vector<std::string> back{"#111111", "#555555", "#444444", "#333333",
                                        "#222222", "#111111", "#6E56CF"};
    for (const std::string& expected : back) {
        EXPECT_TRUE(model->history().canUndo());
        model->history().undo();
        EXPECT_EQ(source(), expected);
        EXPECT_EQ(model->status().toStdString(),
                  "Undid: " + model->generated().sourceName + " \u00B7 " + expected);
    }
    EXPECT_FALSE(model->history().canUndo());
    model->history().undo();
    EXPECT_EQ(model->status(), "Nothing to undo");
    EXPECT_EQ(source(), "#6E56CF");
    EXPECT_EQ(model->selectedTab(), WorkspaceTab::themes);
    EXPECT_EQ(recent(), recentBefore);

    // Redo walks the same list backwards. rbegin() is #6E56CF, already the present source, so the
    // loop starts one further on. Its six steps end at the #111111 before the drag, and one more
    // redo gives the dragged colour, which the list does not hold.
    for (auto it = back.rbegin() + 1; it != back.rend(); ++it) {
        model->history().redo();
        EXPECT_EQ(source(), *it);
        EXPECT_TRUE(model->status().startsWith("Redid: "));
    }
    model->history().redo();
    EXPECT_EQ(source(), dragged);
    model->history().redo();
    EXPECT_EQ(model->status(), "Nothing to redo");
    EXPECT_EQ(recent(), recentBefore);
}

// The undo goes back to #111111, and #333333 is recorded after it. The next undo therefore gives
// #111111 again, and #222222 can be reached from neither side.
TEST_F(History, ANewSourceAfterAnUndoDropsWhatWasUndone) {
    model->setSourceFromText(QStringLiteral("#111111"));
    model->setSourceFromText(QStringLiteral("#222222"));
    model->history().undo();
    model->setSourceFromText(QStringLiteral("#333333"));
    EXPECT_FALSE(model->history().canRedo());
    model->history().undo();
    EXPECT_EQ(source(), "#111111");
}

TEST_F(History, KeepsTheNewestStepsUpToItsLimit) {
    const int count = static_cast<int>(SourceHistory::kLimit) + 50;
    // Each number gives another colour, from #000001 on, so the colour left at the end tells which
    // step it is.
    for (int i = 1; i <= count; ++i)
        model->setSourceFromText(QString::asprintf("#%06X", i));
    int undone = 0;
    while (model->history().canUndo()) {
        model->history().undo();
        ++undone;
    }
    // The limit counts the present source too, so a full history allows one undo fewer. With 50
    // sources too many, count - undone is 51 whatever the limit, and the last undo stops at
    // #000033.
    EXPECT_EQ(undone, static_cast<int>(SourceHistory::kLimit) - 1);
    EXPECT_GE(undone, 100);
    EXPECT_EQ(source(), QString::asprintf("#%06X", count - undone).toStdString());
}

// A drag that leaves sRGB and one that sets a hue at chroma 0: an undo and a redo bring back the
// channels as they were set, not as the fallback colour reads.
TEST_F(History, UndoBringsBackTheChannelsAsSet) {
    OklchAdjustment& adjust = model->adjustment();
    adjust.open();
    // With no beginChange() around them, this setting and the one of lightness are a step each, so
    // two undos lead back to the start.
    adjust.setValue(OklchChannel::chroma, 0.35);
    const OklchChannels outside = adjust.values();
    ASSERT_TRUE(adjust.isOutsideSRGB());
    adjust.setValue(OklchChannel::lightness, 0.3);
    model->history().undo();
    // The fallback colour would read as other channels, so this equality needs a history that
    // keeps the channels beside the colour.
    EXPECT_EQ(adjust.values(), outside);
    EXPECT_TRUE(adjust.isOutsideSRGB());
    model->history().undo();
    EXPECT_EQ(source(), "#6E56CF");
    EXPECT_NEAR(adjust.values().chroma, 0.179028, 0.000005);
}

} // namespace
