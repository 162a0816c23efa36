#include "englishsystemtexts.h"
#include "model/huewickmodel.h"
#include "model/savedlistwrites.h"
#include "model/servicefakes.h"
#include "persistence/jsoncodec.h"
#include "persistence/savelock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace huewick;
using namespace huewick::testing;

namespace {

// Runs each delayed task when the test says: the copy mark's time passes by hand.
struct ManualLater {
    // The delay is recorded and not waited for, so a test can check how long the model asked for
    // and still run the task at once.
    struct Task {
        std::chrono::milliseconds delay;
        std::function<void()> run;
    };
    // Kept in the order of the requests, not sorted by delay. As long as the delays are equal,
    // that is also the order in which the tasks would come due.
    std::vector<Task> pending;
    // The assertion returns from this helper only: on an empty queue the failure is recorded and
    // the calling test goes on.
    void runFirst() {
        ASSERT_FALSE(pending.empty());
        // The task is copied out and erased before it runs because running it may queue another
        // one, as a lock retry does when the lock is still held. A push into the vector could move
        // its elements and pull the running function from under itself.
        const Task task = pending.front();
        pending.erase(pending.begin());
        task.run();
    }
};

// Runs the event loop for about `ms` milliseconds.
void spin(int ms) {
    // Processing returns as soon as no events are left, so the loop keeps polling until the time
    // has passed. The time is a minimum: a slow handler makes the call take longer.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// fresh fakes. Models made within one test share both, which is what lets two of them compete for
// one file.
class Model : public ::testing::Test {
  protected:
    // Removed with its contents when the fixture goes. Being declared first, it is destroyed after
    // the fixture's other members.
    QTemporaryDir dir;
    // The Huewick folder does not exist at first. Tests rely on that: a fresh model must not
    // create the file, and one test puts a plain file where the folder should go.
    QString path() const { return dir.path() + "/Huewick/saved-palettes.json"; }
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<FakeInstaller> installer = std::make_shared<FakeInstaller>();
    std::shared_ptr<FakeSampler> sampler = std::make_shared<FakeSampler>();
    std::shared_ptr<ManualLater> later = std::make_shared<ManualLater>();

    // Builds a model on the fixture's file and fakes. The hex text must be one that fromHex
    // accepts, since its result is dereferenced unchecked. The timeout matters only to tests in
    // which the lock is held by someone else.
    std::unique_ptr<HuewickModel> make(const char* hex = "#6E56CF",
                                       int lockTimeoutMs = PalettePersistence::kDefaultLockTimeoutMs) {
        HuewickModel::Services services{PalettePersistence(path(), lockTimeoutMs), installer, pasteboard,
                                        sampler};
        // The lambda captures a copy of the shared pointer, not the fixture, so the queue lives as
        // long as the model's runner does, and tasks can also outlast the model itself.
        services.runLater = [later = later](std::chrono::milliseconds delay, std::function<void()> task) {
            later->pending.push_back({delay, std::move(task)});
        };
        return std::make_unique<HuewickModel>(*RGBAColor::fromHex(hex), std::move(services));
    }

    // Writes past the model and its lock, as a foreign program would. Opening for writing only
    // truncates what was there, and the file is closed on return, so the model sees the complete
    // bytes at its next read.
    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(dir.path() + "/Huewick");
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Decodes the file afresh, so a test compares what was really stored and not the model's own
    // list. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::vector<SavedPalette> onDisk() {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        return JsonCodec::decodeSavedPalettes(std::string_view(b.constData(), b.size())).value.value();
    }
};

// The last check matters as much as the first ones: starting the model must leave no file behind.
TEST_F(Model, StartsOnStudioWithTheDefaultPaletteAndNoSavedPalettes) {
    auto m = make();
    EXPECT_EQ(m->status(), "Click to copy \u00B7 drag to use");
    EXPECT_EQ(m->selectedTab(), WorkspaceTab::studio);
    EXPECT_EQ(m->generated().sourceName, "Violet");
    EXPECT_TRUE(m->savedPalettes().empty());
    EXPECT_FALSE(m->lastCopiedID());
    EXPECT_FALSE(m->isSampling());
    EXPECT_FALSE(QFile::exists(path()));
}

// A file that is already unreadable at the start does not block saving. The next save moves it
// aside under a new name and starts a list with one palette, so the user's old bytes are still
// there to rescue.
TEST_F(Model, UnreadableFileAtStartSaysSoAndTheNextSaveKeepsItAside) {
    writeFile("garbage");
    auto m = make();
    EXPECT_EQ(m->status(), "Saved palettes could not be loaded");
    EXPECT_EQ(m->statusDetail(),
              "The saved palettes in " + path() + " cannot be read: not valid JSON: invalid value at byte 0");
    EXPECT_EQ(m->statusDetail(), m->loadError());
    EXPECT_TRUE(m->savedPalettes().empty());
    m->saveAndInstallCurrent();
    EXPECT_EQ(m->status(), "Saved and installed Huewick.gpl");
    EXPECT_EQ(m->statusDetail(), ""); // a later status has none
    EXPECT_EQ(onDisk().size(), 1u);
    // The pattern leaves the end of the name open, so the test does not depend on how the copies
    // are told apart.
    EXPECT_EQ(QDir(dir.path() + "/Huewick").entryList({"saved-palettes.json.unreadable-*"}).size(), 1);
}

// The same palette is saved twice on purpose: equal contents must still give two entries with
// different ids, the newer one in front, both in memory and on disk.
TEST_F(Model, SaveAndInstallStoresTheExportListFirstAndInstallsIt) {
    auto m = make();
    m->saveAndInstallCurrent();
    m->saveAndInstallCurrent();
    EXPECT_EQ(m->status(), "Saved and installed Huewick.gpl");
    ASSERT_EQ(m->savedPalettes().size(), 2u);
    const SavedPalette& newest = m->savedPalettes().front();
    EXPECT_NE(newest.id, m->savedPalettes()[1].id);
    EXPECT_EQ(newest.name, "Violet");
    EXPECT_EQ(newest.source, m->generated().source);
    EXPECT_EQ(newest.colors, m->generated().exportColors());
    EXPECT_EQ(installer->installs.back(), newest.colors);
    const auto disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk.front().id, newest.id);
}

TEST_F(Model, FailedSaveRollsBackAndInstallsNothing) {
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    QFile blocker(dir.path() + "/Huewick");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the folder's path is taken by a file
    blocker.close();
    auto m = make();
    int changes = 0;
    QObject::connect(m.get(), &HuewickModel::savedPalettesChanged, [&] { ++changes; });
    m->saveAndInstallCurrent();
    EXPECT_EQ(m->status(),
              "Save failed: Could not create folder " + dir.path() + "/Huewick: Not a directory");
    EXPECT_TRUE(m->savedPalettes().empty());
    EXPECT_TRUE(installer->installs.empty());
    EXPECT_EQ(changes, 0);
}

// Saving comes before installing, so a failing installer leaves the palette stored in memory and
// on disk, and the status has to report both halves.
TEST_F(Model, FailedInstallAfterASaveKeepsThePalette) {
    installer->failWith = "The existing Huewick color list cannot be edited.";
    auto m = make();
    m->saveAndInstallCurrent();
    EXPECT_EQ(m->status(), "Saved, but install failed: The existing Huewick color list cannot be edited.");
    EXPECT_EQ(m->savedPalettes().size(), 1u);
    EXPECT_EQ(onDisk().size(), 1u);
}

TEST_F(Model, InstallUseAndDelete) {
    auto m = make();
    m->saveAndInstallCurrent();
    // Moves the model away from the saved palette's source and from the Studio tab, so that
    // loading the palette below has both to change back.
    m->apply(*RGBAColor::fromHex("#FF0000"));
    m->setSelectedTab(WorkspaceTab::saved);
    // A copy, not a reference: deleting changes the list that front() refers into, and the
    // palette's name and source are still needed.
    const SavedPalette saved = m->savedPalettes().front();

    m->install(saved);
    EXPECT_EQ(m->status(), "Installed Huewick.gpl");
    installer->failWith = "The palette has no colors to install.";
    m->install(saved);
    EXPECT_EQ(m->status(), "Install failed: The palette has no colors to install.");

    m->use(saved);
    EXPECT_EQ(m->status(), "Loaded Violet");
    EXPECT_EQ(m->selectedTab(), WorkspaceTab::studio);
    EXPECT_EQ(m->generated().source, saved.source);

    m->deletePalette(saved);
    EXPECT_EQ(m->status(), "Deleted Violet");
    EXPECT_TRUE(m->savedPalettes().empty());
    EXPECT_TRUE(onDisk().empty());
}

// Each command that can fail returns whether it did, beside the status it showed.
TEST_F(Model, CommandsReturnTheirOutcome) {
    auto m = make();
    // Checks that the returned status is the one on show, so a caller such as a command line can
    // report the outcome without reading the model again.
    auto expect = [&](const CommandOutcome& outcome, bool succeeded, const char* what) {
        EXPECT_EQ(outcome.succeeded, succeeded) << what;
        EXPECT_EQ(outcome.status, m->status()) << what;
    };
    expect(m->saveAndInstallCurrent(), true, "save");
    const SavedPalette saved = m->savedPalettes().front();
    expect(m->install(saved), true, "install");
    installer->failWith = "The palette has no colors to install.";
    expect(m->install(saved), false, "failed install");
    // Counts as failed although the palette was stored. The list now holds two palettes, and after
    // the delete below one is left, which gives the later delete of an unreadable file something
    // to aim at.
    expect(m->saveAndInstallCurrent(), false, "save whose install failed");
    installer->failWith.clear();
    expect(m->deletePalette(saved), true, "delete");
    writeFile("{ now broken");
    expect(m->deletePalette(m->savedPalettes().front()), false, "delete of an unreadable file");
    // Unlike a file that was unreadable when the model loaded it, one that breaks later makes the
    // save fail.
    expect(m->saveAndInstallCurrent(), false, "save over a file that broke since");
}

TEST_F(Model, FailedDeleteKeepsThePaletteInItsPlace) {
    auto m = make();
    m->saveAndInstallCurrent();
    m->apply(*RGBAColor::fromHex("#00FF00"));
    m->saveAndInstallCurrent();
    // A copy taken before the failure, so the comparison at the end covers the order as well as
    // the contents: a palette put back at the wrong place would be noticed.
    const auto before = m->savedPalettes();
    writeFile("{ now broken"); // another program broke the file meanwhile
    m->deletePalette(before[1]);
    EXPECT_TRUE(m->status().startsWith("Delete failed: The saved palettes in " + path() + " cannot be read"))
        << m->status().toStdString();
    EXPECT_EQ(m->savedPalettes(), before);
}

TEST_F(Model, TwoModelsSavingAlternatelyKeepEveryPalette) {
    auto a = make();
    auto b = make("#FF0000");
    for (int i = 0; i < 3; ++i) {
        a->saveAndInstallCurrent();
        b->saveAndInstallCurrent();
    }
    // Timestamps on disk are whole seconds, so palettes are compared by id.
    auto ids = [](const std::vector<SavedPalette>& list) {
        std::vector<std::string> out;
        out.reserve(list.size());
        for (const auto& p : list)
            out.push_back(p.id.toString());
        return out;
    };
    EXPECT_EQ(onDisk().size(), 6u);
    EXPECT_EQ(ids(b->savedPalettes()), ids(onDisk()));
    // A's next change merges with what B wrote.
    a->deletePalette(a->savedPalettes().back());
    EXPECT_EQ(onDisk().size(), 5u);
    EXPECT_EQ(ids(a->savedPalettes()), ids(onDisk()));
}

// While another program holds the saved file's lock, the panel's saves and deletes return at once,
// say they wait, and are retried later (the tests run each retry by hand).
class ModelBesideAnotherSaver : public Model {
  protected:
    // A second lock on the same path, held by the test itself in place of another program. That is
    // why the messages below name this very process's id.
    SaveLock other{SaveLock::pathFor(path())};
    const QString waiting = "Waiting for another Huewick (process " +
                            QString::number(QCoreApplication::applicationPid()) + ") to finish saving\u2026";

    void holdTheLock() { ASSERT_EQ(other.tryTake().state, SaveLock::State::taken); }

    // Runs the one retry that waits.
    void retry() {
        ASSERT_EQ(later->pending.size(), 1u);
        EXPECT_EQ(later->pending.front().delay, SavedListWrites::kRetryInterval);
        later->runFirst();
    }
};

TEST_F(ModelBesideAnotherSaver, SavesAndDeletesWaitWithoutBlockingThenGoThroughInOrder) {
    auto m = make("#6E56CF", 3600 * 1000); // an hour: this test never reaches it
    // Made while the lock is free, this save provides the palette to delete and accounts for the
    // first of the installs counted below.
    ASSERT_TRUE(m->saveAndInstallCurrent().succeeded);
    const SavedPalette first = m->savedPalettes().front();
    holdTheLock();

    // A waiting command is neither a success nor a failure yet, so callers have to look at pending
    // before they read succeeded as false.
    const CommandOutcome save = m->saveAndInstallCurrent();
    EXPECT_TRUE(save.pending);
    EXPECT_FALSE(save.succeeded);
    EXPECT_EQ(save.status, waiting);
    const CommandOutcome remove = m->deletePalette(first);
    EXPECT_TRUE(remove.pending);
    EXPECT_EQ(m->status(), waiting);
    retry(); // the lock is still held: both keep waiting
    EXPECT_EQ(m->status(), waiting);
    EXPECT_EQ(m->savedPalettes(), std::vector<SavedPalette>{first});
    // Still the one install from the first save: the waiting save must not install a palette that
    // is not stored yet.
    EXPECT_EQ(installer->installs.size(), 1u);

    other.release();
    retry(); // the save, then the delete that came after it
    EXPECT_TRUE(later->pending.empty());
    EXPECT_EQ(m->status(), "Deleted " + QString::fromStdString(first.name));
    // The waiting save has now installed as well, and the delete installs nothing. The list went 1
    // + 1 - 1 = 1, and what remains is the new palette.
    EXPECT_EQ(installer->installs.size(), 2u);
    ASSERT_EQ(m->savedPalettes().size(), 1u);
    EXPECT_NE(m->savedPalettes().front().id, first.id);
    EXPECT_EQ(onDisk().size(), 1u);
}

TEST_F(ModelBesideAnotherSaver, AWaitThatReachesTheTimeoutFailsWithWhoIsStillSaving) {
    auto m = make("#6E56CF", 0); // gives up at the first retry
    ASSERT_TRUE(m->saveAndInstallCurrent().succeeded);
    const auto before = m->savedPalettes();
    holdTheLock();
    const QString stillSaving = "Another program (process " +
                                QString::number(QCoreApplication::applicationPid()) + ") is still saving " +
                                path() + "; try again";
    struct Case {
        const char* what;
        // The commands capture the model and the list by reference and run inside the loop, each
        // while the lock is held. They are built here but not yet started.
        std::function<CommandOutcome()> command;
        QString failure;
    };
    const std::vector<Case> cases = {
        {"save", [&] { return m->saveAndInstallCurrent(); }, "Save failed: " + stillSaving},
        {"delete", [&] { return m->deletePalette(before.front()); }, "Delete failed: " + stillSaving},
    };
    // Even with a timeout of 0 the command itself returns as pending, and the failure comes with
    // the retry. Giving up empties the queue, so the second case starts as clean as the first, and
    // neither the list nor the installs have changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.command().pending);
        EXPECT_EQ(m->status(), waiting);
        retry();
        EXPECT_TRUE(later->pending.empty());
        EXPECT_EQ(m->status(), c.failure);
        EXPECT_EQ(m->savedPalettes(), before);
        EXPECT_EQ(installer->installs.size(), 1u);
    }
}

TEST_F(Model, ApplyIsAnimatedAndOtherChangesAreNot) {
    auto m = make();
    // Takes the animation flag at the moment each signal arrives, which is when a view would read
    // it. Choosing Themes gives false; applying a colour then changes the palette and goes back to
    // Studio, giving two times true. Starting from Themes is what makes apply change the tab at
    // all.
    std::vector<bool> animated;
    QObject::connect(m.get(), &HuewickModel::generatedChanged,
                     [&] { animated.push_back(m->isAnimatingChange()); });
    QObject::connect(m.get(), &HuewickModel::selectedTabChanged,
                     [&] { animated.push_back(m->isAnimatingChange()); });
    m->setSelectedTab(WorkspaceTab::themes);
    m->apply(*RGBAColor::fromHex("#FF0000"));
    EXPECT_EQ(animated, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(m->isAnimatingChange());
}

// Each copy marks its colour and asks for the mark to clear 0.95 s later; the time passes by hand.
TEST_F(Model, CopyWritesThePasteboardAndTheMarkClearsAfterTheCopy) {
    auto m = make();
    // Two neighbouring steps of the tonal scale, named 50 and 100 in the statuses below.
    const NamedColor a = m->generated().tonal.colors[0];
    const NamedColor b = m->generated().tonal.colors[1];
    m->copy(a);
    EXPECT_EQ(m->status(), "Copied 50 \u00B7 #F4F4FF");
    EXPECT_EQ(m->lastCopiedID(), a.id);
    ASSERT_EQ(pasteboard->written.size(), 1u);
    EXPECT_EQ(pasteboard->written[0], a);
    EXPECT_EQ(pasteboard->texts[0], "#F4F4FF");
    ASSERT_EQ(later->pending.size(), 1u);
    EXPECT_EQ(later->pending[0].delay, std::chrono::milliseconds(950));
    m->copy(b); // the mark moves to B at once
    EXPECT_EQ(m->lastCopiedID(), b.id);
    later->runFirst(); // 0.95 s after A: A's clearing finds B
    EXPECT_EQ(m->lastCopiedID(), b.id);
    later->runFirst(); // 0.95 s after B
    EXPECT_FALSE(m->lastCopiedID());
    EXPECT_EQ(m->status(), "Copied 100 \u00B7 #E3E1FE"); // the status stays
}

// A clearing compares the colour's id and not which copy set it, so the first one also clears the
// mark that the second copy renewed. The second clearing then finds nothing to do.
TEST_F(Model, CopyingTheSameColorTwiceClearsAfterTheFirstCopy) {
    auto m = make();
    const NamedColor a = m->generated().tonal.colors[0];
    m->copy(a);
    m->copy(a);
    later->runFirst(); // 0.95 s after the first copy, before the second's time is up
    EXPECT_FALSE(m->lastCopiedID());
    later->runFirst();
    EXPECT_FALSE(m->lastCopiedID());
}

// A clearing that comes due after its model is gone does nothing: the task the model handed out
// holds no pointer that outlives it. Were it to touch the freed model, the sanitizer build
// (make test-asan) reports the use after free; every build checks that the task still runs and
// that it reaches no service and asks for nothing more.
TEST_F(Model, AClearingAfterTheModelIsGoneDoesNothing) {
    auto m = make();
    m->copy(m->generated().tonal.colors[0]);
    ASSERT_EQ(later->pending.size(), 1u);
    const std::size_t written = pasteboard->written.size();
    m.reset();
    later->runFirst();
    EXPECT_TRUE(later->pending.empty());
    EXPECT_EQ(pasteboard->written.size(), written);
}

// Without a task runner of its own the model clears the mark with a timer of the event loop, once.
TEST_F(Model, TheEventLoopsTimerClearsTheMark) {
    auto m = std::make_unique<HuewickModel>(
        *RGBAColor::fromHex("#6E56CF"),
        HuewickModel::Services{PalettePersistence(path()), installer, pasteboard, sampler});
    int cleared = 0;
    QObject::connect(m.get(), &HuewickModel::lastCopiedIDChanged, [&] {
        if (!m->lastCopiedID())
            ++cleared;
    });
    m->copy(m->generated().tonal.colors[0]);
    EXPECT_TRUE(m->lastCopiedID());
    // A generous bound, so that a timer that never fires fails here rather than by the runner's
    // timeout; how soon it fires is not what this checks.
    QElapsedTimer waited;
    waited.start();
    while (m->lastCopiedID() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(m->lastCopiedID()) << "the timer never cleared the mark";
    EXPECT_EQ(cleared, 1);
}

// The alpha 0x80 is 128/255, about 0.502. It is left out of the text shown to the user but stays
// in the colour handed to the pasteboard. The mark uses the fixed id "source".
TEST_F(Model, CopySourceUsesThePlainNameAndAlphaFreeHex) {
    auto m = make("#6E56CF80");
    m->copySource();
    EXPECT_EQ(m->lastCopiedID(), std::optional<std::string>("source"));
    EXPECT_EQ(m->status(), "Copied Violet \u00B7 #6E56CF");
    EXPECT_EQ(pasteboard->written.back().color.alpha, 128 / 255.0);
}

TEST_F(Model, SamplingOutcomes) {
    // Picking the colour that is already the source still counts as sampled, as the last case
    // shows, and it switches to Studio like any other pick.
    struct {
        SampleResult result;
        const char* status;
        const char* sourceName;
    } cases[] = {
        {{SampleOutcome::cancelled, std::nullopt}, "Sampling cancelled", "Violet"},
        {{SampleOutcome::unavailable, std::nullopt},
         "Screen sampling is not available on this desktop",
         "Violet"},
        {{SampleOutcome::picked, *RGBAColor::fromHex("#FF0000")},
         "Sampled Vivid Coral \u00B7 #FF0000",
         "Vivid Coral"},
        {{SampleOutcome::picked, *RGBAColor::fromHex("#6E56CF")}, "Sampled Violet \u00B7 #6E56CF", "Violet"},
    };
    for (auto& c : cases) {
        // The fake sampler outlives each round's model, so requests from the round before have to
        // go, or the counts below would include them.
        sampler->pending.clear();
        auto m = make();
        m->setSelectedTab(WorkspaceTab::saved);
        m->beginSampling();
        EXPECT_TRUE(sampler->pending.empty()); // started by a queued task, not inside the call
        spin(20);
        ASSERT_EQ(sampler->pending.size(), 1u);
        EXPECT_TRUE(m->isSampling());
        EXPECT_EQ(m->status(), "Choose any visible color");
        m->beginSampling(); // a second request while the loupe is open changes nothing
        m->sampleFromScreen();
        spin(20);
        EXPECT_EQ(sampler->pending.size(), 1u);
        // Answers the stored request in the sampler's place, as if the user had picked or
        // cancelled.
        sampler->pending[0](c.result);
        EXPECT_FALSE(m->isSampling());
        EXPECT_EQ(m->status(), c.status);
        EXPECT_EQ(m->generated().sourceName, c.sourceName);
        EXPECT_EQ(m->selectedTab(),
                  c.result.outcome == SampleOutcome::picked ? WorkspaceTab::studio : WorkspaceTab::saved);
    }
}

TEST_F(Model, CopyAsPutsTheCssTextBesideTheColor) {
    auto m = make();
    const NamedColor base = m->generated().harmonySections[0].colors[0];
    // The HSL text can be worked out from 110, 86, 207. The spread is 207 - 86 = 121; lightness is
    // 293/510 = 57.5%, saturation 121/217 = 56%, and hue 60 x (4 + 24/121) = 252. The colour put
    // on the pasteboard is the same in all four cases; the text beside it differs.
    struct {
        HuewickModel::CopyFormat format;
        const char* text;
    } cases[] = {{HuewickModel::CopyFormat::hex, "#6E56CF"},
                 {HuewickModel::CopyFormat::rgb, "rgb(110 86 207)"},
                 {HuewickModel::CopyFormat::hsl, "hsl(252 56% 57.5%)"},
                 {HuewickModel::CopyFormat::oklch, "oklch(54.17% 0.17903 288.03)"}};
    for (auto& c : cases) {
        m->copyAs(base, c.format);
        EXPECT_EQ(pasteboard->texts.back(), c.text);
        EXPECT_EQ(pasteboard->written.back(), base);
        EXPECT_EQ(m->status(), QString("Copied Base \u00B7 ") + c.text);
        EXPECT_EQ(m->lastCopiedID(), base.id);
    }
}

TEST_F(Model, SamplingToTheClipboardCopiesOnlyAPickedColor) {
    for (SampleOutcome outcome : {SampleOutcome::cancelled, SampleOutcome::picked}) {
        sampler->pending.clear();
        // The pasteboard is shared between the rounds, so its texts are cleared to make the counts
        // at the end belong to one round.
        pasteboard->texts.clear();
        auto m = make();
        m->beginSamplingToClipboard();
        spin(20);
        ASSERT_EQ(sampler->pending.size(), 1u);
        sampler->pending[0](
            {outcome, outcome == SampleOutcome::picked ? std::optional(RGBAColor(1, 0, 0)) : std::nullopt});
        if (outcome == SampleOutcome::picked) {
            EXPECT_EQ(pasteboard->texts, std::vector<std::string>{"#FF0000"});
            EXPECT_EQ(m->status(), "Sampled Vivid Coral \u00B7 #FF0000");
            EXPECT_EQ(m->generated().sourceName, "Vivid Coral");
        } else {
            EXPECT_TRUE(pasteboard->texts.empty());
            EXPECT_EQ(m->status(), "Sampling cancelled");
        }
        // The next ordinary sampling does not copy.
        m->beginSampling();
        spin(20);
        ASSERT_EQ(sampler->pending.size(), 2u);
        // The second request is at index 1 because the first stays in the fake's list. Copying is
        // asked for per sampling: this pick adds no text, so the count stays at 1 after a picked
        // colour and at 0 after a cancel.
        sampler->pending[1]({SampleOutcome::picked, RGBAColor(0, 0, 1)});
        EXPECT_EQ(pasteboard->texts.size(), outcome == SampleOutcome::picked ? 1u : 0u);
    }
}

TEST_F(Model, NoSamplerMeansUnavailable) {
    // The command must still end properly without a sampler: the sampling state goes off again and
    // the status gives the reason.
    auto m = std::make_unique<HuewickModel>(
        *RGBAColor::fromHex("#6E56CF"),
        HuewickModel::Services{PalettePersistence(path()), installer, nullptr, nullptr});
    m->beginSampling();
    spin(30);
    EXPECT_FALSE(m->isSampling());
    EXPECT_EQ(m->status(), "Screen sampling is not available on this desktop");
}

TEST_F(Model, AnAnswerAfterTheModelIsGoneIsIgnored) {
    auto m = make();
    // Asks the sampler within the call, unlike beginSampling, so no turn of the event loop is
    // needed before the request is there.
    m->sampleFromScreen();
    ASSERT_EQ(sampler->pending.size(), 1u);
    m.reset();
    sampler->pending[0]({SampleOutcome::picked, RGBAColor(1, 0, 0)}); // must not crash
}

TEST_F(Model, ALaterLoadReadsTheFileOnceAndCommandsReadItFirst) {
    make()->saveAndInstallCurrent(); // one palette on disk
    // Hides the fixture's queue of the same name within this test. The models it makes do not read
    // the file when they are built, so a palette on disk is not listed until something loads it.
    auto later = [&] {
        return std::make_unique<HuewickModel>(
            *RGBAColor::fromHex("#6E56CF"), HuewickModel::Services{PalettePersistence(path()), installer,
                                                                   pasteboard, sampler, /*loadLater=*/true});
    };
    auto m = later();
    EXPECT_TRUE(m->savedPalettes().empty());
    int changes = 0;
    QObject::connect(m.get(), &HuewickModel::savedPalettesChanged, [&] { ++changes; });
    m->loadSavedPalettes();
    m->loadSavedPalettes();
    EXPECT_EQ(m->savedPalettes().size(), 1u);
    // Two loads, one announcement: the second finds the list already loaded.
    EXPECT_EQ(changes, 1);

    // A save before the load keeps what the file held.
    auto early = later();
    // The command has to read the file before it adds to it, giving 1 + 1 = 2; starting from the
    // still empty list would overwrite the stored palette.
    early->saveAndInstallCurrent();
    EXPECT_EQ(early->savedPalettes().size(), 2u);
    EXPECT_EQ(onDisk().size(), 2u);

    writeFile("garbage");
    auto broken = later();
    // The broken file goes unnoticed until it is read, so the status is still the normal greeting.
    EXPECT_EQ(broken->status(), "Click to copy \u00B7 drag to use");
    broken->loadSavedPalettes();
    EXPECT_EQ(broken->status(), "Saved palettes could not be loaded");
}

TEST_F(Model, SignalsFireOncePerActualChange) {
    auto m = make();
    int status = 0, tab = 0;
    QObject::connect(m.get(), &HuewickModel::statusChanged, [&] { ++status; });
    QObject::connect(m.get(), &HuewickModel::selectedTabChanged, [&] { ++tab; });
    // Studio is already selected, so this is no change and sends nothing; the switch to Themes is
    // the one signal. In the same way the second opening of System Colors sets the status it
    // already has.
    m->setSelectedTab(WorkspaceTab::studio);
    m->setSelectedTab(WorkspaceTab::themes);
    m->openSystemColors();
    m->openSystemColors();
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(status, 1);
}

// "Open System Colors" hands the installed list's name to the desktop's colour panel and says so;
// without a panel (the CLI) it only says so.
TEST_F(Model, OpenSystemColorsOpensTheDesktopsPanelWithOurList) {
    auto panel = std::make_shared<FakeSystemColors>();
    HuewickModel::Services services{PalettePersistence(path()), installer, pasteboard, sampler};
    services.systemColors = panel;
    HuewickModel withPanel(*RGBAColor::fromHex("#6E56CF"), std::move(services));
    withPanel.openSystemColors();
    EXPECT_EQ(panel->opened, QStringList{QStringLiteral("Huewick")});
    EXPECT_EQ(withPanel.status(), QStringLiteral("Opened System Colors"));

    auto without = make();
    without->openSystemColors();
    EXPECT_EQ(without->status(), QStringLiteral("Opened System Colors"));
}

// The colour vision changes what is painted only: copies carry the true colour, and the status
// says so once when a simulation goes on, and again when it goes off.
TEST_F(Model, ColorVisionChangesPaintingNotCopies) {
    auto m = make();
    int changes = 0;
    QObject::connect(m.get(), &HuewickModel::colorVisionChanged, [&] { ++changes; });
    const RGBAColor violet = *RGBAColor::fromHex("#6E56CF");
    EXPECT_EQ(m->colorVision(), ColorVision::normal);
    EXPECT_EQ(m->shownColor(violet), violet);

    m->setColorVision(ColorVision::deuteranopia);
    m->setColorVision(ColorVision::deuteranopia);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m->status(), "Viewing as deuteranopia \u00B7 copies stay true");
    EXPECT_EQ(m->shownColor(violet), simulateColorVision(violet, ColorVision::deuteranopia));
    EXPECT_NE(m->shownColor(violet).hex(), violet.hex());

    const NamedColor source = m->generated().monochromatic.colors[0];
    m->copy(source);
    ASSERT_EQ(pasteboard->written.size(), 1u);
    EXPECT_EQ(pasteboard->written[0], source);
    EXPECT_EQ(pasteboard->texts[0], source.color.hex());
    EXPECT_EQ(m->status(), QString::fromStdString("Copied " + source.name + " \u00B7 " + source.color.hex()));
    EXPECT_EQ(m->colorVision(), ColorVision::deuteranopia); // a copy or a new palette keeps the choice
    m->apply(*RGBAColor::fromHex("#2F9E44"));
    EXPECT_EQ(m->colorVision(), ColorVision::deuteranopia);

    m->setColorVision(ColorVision::tritanopia);
    EXPECT_EQ(m->status(), "Viewing as tritanopia \u00B7 copies stay true");
    m->setColorVision(ColorVision::normal);
    EXPECT_EQ(m->status(), "Viewing with normal vision");
    EXPECT_EQ(changes, 3);
}

// The recent colours: which sources count, in what order, how many, and what the model refuses.
class Recent : public Model {
  protected:
    QString recentPath() const { return dir.path() + "/state/Huewick/recent-colors.json"; }
    // Leaves the runner of delayed tasks unset and adds a store of recent colours in the temporary
    // folder, so a second model made this way reads what the first one kept.
    std::unique_ptr<HuewickModel> makeWithRecent() {
        HuewickModel::Services services{PalettePersistence(path()), installer, pasteboard, sampler};
        services.recentColors = RecentColorsStore(recentPath());
        return std::make_unique<HuewickModel>(*RGBAColor::fromHex("#6E56CF"), std::move(services));
    }
    static std::vector<std::string> hexes(const HuewickModel& m) {
        std::vector<std::string> out;
        for (const NamedColor& c : m.recentColors())
            out.push_back(c.color.hex());
        return out;
    }
    // An offer with text and no colour data, marked as coming from outside the panel.
    static ColorOffer text(const char* t) { return ColorOffer{std::nullopt, QString::fromUtf8(t), false}; }
};

TEST_F(Recent, TypedPastedDroppedAndSampledColorsCountAndUseDoesNot) {
    auto m = makeWithRecent();
    EXPECT_TRUE(m->setSourceFromText(QStringLiteral("#111111")).succeeded);
    EXPECT_TRUE(m->paste(text("#222222")).succeeded);
    m->drop(ColorOffer{RGBAColor(0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0), std::nullopt, false});
    m->beginSampling();
    spin(5);
    ASSERT_EQ(sampler->pending.size(), 1u);
    sampler->pending[0]({SampleOutcome::picked, RGBAColor(0x44 / 255.0, 0x44 / 255.0, 0x44 / 255.0)});
    // Neither loading a saved palette nor choosing a recent colour adds to the list. The recent
    // #222222 becomes the source and yet stays in third place, so the list does not shift while
    // the user clicks through it.
    m->use(SavedPalette{Uuid{}, "Saved", currentTimestamp(), *RGBAColor::fromHex("#555555"), {}});
    m->useRecent(*RGBAColor::fromHex("#222222"));
    EXPECT_EQ(hexes(*m), (std::vector<std::string>{"#444444", "#333333", "#222222", "#111111"}));
    EXPECT_EQ(m->generated().source.hex(), "#222222");
    // Failures add nothing.
    EXPECT_FALSE(m->setSourceFromText(QStringLiteral("nope")).succeeded);
    EXPECT_FALSE(m->paste(text("nope")).succeeded);
    EXPECT_EQ(hexes(*m).size(), 4u);
}

TEST_F(Recent, TheNewestDistinctOnesUpToTheLimit) {
    auto m = makeWithRecent();
    for (int i = 0; i < 15; ++i)
        m->setSourceFromText(QStringLiteral("rgb(%1 0 0)").arg(i * 10));
    m->setSourceFromText(QStringLiteral("rgb(100 0 0)")); // again: moves to the front, no copy
    m->setSourceFromText(QStringLiteral("#640000"));      // the same colour written otherwise
    const auto list = hexes(*m);
    ASSERT_EQ(list.size(), std::size_t(HuewickModel::kRecentLimit));
    EXPECT_EQ(list[0], "#640000");
    EXPECT_EQ(std::count(list.begin(), list.end(), "#640000"), 1);
    EXPECT_EQ(list[1], "#8C0000");
    // The same colour with another alpha is another recent colour.
    m->setSourceFromText(QStringLiteral("rgb(100 0 0 / 50%)"));
    EXPECT_EQ(m->recentColors()[0].color.alpha, 0.5);
    EXPECT_EQ(m->recentColors()[1].color.hex(), "#640000");
    // Kept for the next model, in the same order.
    auto again = makeWithRecent();
    EXPECT_EQ(again->recentColors(), m->recentColors());
}

TEST_F(Recent, DropsFromThePanelItselfAndDropsWithoutAColorChangeNothing) {
    auto m = makeWithRecent();
    const QString status = m->status();
    // The last field marks a drag that began in the panel. It is refused even though it carries a
    // usable colour.
    const ColorOffer own{*RGBAColor::fromHex("#FF0000"), QStringLiteral("#FF0000"), true};
    EXPECT_FALSE(m->acceptsDrop(own));
    // Dropped despite the refusal, because drop has to make the same decision itself and not count
    // on acceptsDrop having been asked.
    m->drop(own);
    EXPECT_FALSE(m->acceptsDrop(text("words")));
    m->drop(text("words"));
    EXPECT_EQ(m->generated().source.hex(), "#6E56CF");
    EXPECT_EQ(m->status(), status);
    EXPECT_TRUE(m->recentColors().empty());
    // Colour data wins over the text beside it.
    const ColorOffer both{*RGBAColor::fromHex("#00FF00"), QStringLiteral("#0000FF"), false};
    EXPECT_TRUE(m->acceptsDrop(both));
    m->drop(both);
    EXPECT_EQ(m->generated().source.hex(), "#00FF00");
}

// A file that cannot be opened gives empty bytes, the same as an empty file. The tests compare
// with contents that are not empty, so a missing file still fails them.
QByteArray contentsOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every export format writes the file form of the current palette, and names the file it wrote.
TEST_F(Model, ExportWritesTheChosenFileInTheChosenFormat) {
    auto m = make("#FF0000");
    for (const PaletteFormats::ExportFormat& f : PaletteFormats::exportFormats()) {
        SCOPED_TRACE(f.label);
        const QString name = QStringLiteral("Vivid Coral") + QString::fromLatin1(f.extension);
        const QString file = dir.filePath(name);
        const CommandOutcome outcome = m->exportPalette(file, f.format);
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(m->status(), QStringLiteral("Exported ") + name);
        EXPECT_EQ(contentsOf(file),
                  QByteArray::fromStdString(PaletteFormats::file(m->generated(), f.format).value.value()));
    }
}

// "Export Palette…": the chooser is asked with the source name; its answer is exported, a cancel
// changes nothing.
TEST_F(Model, ExportCurrentPaletteAsksTheChooserAndExportsItsAnswer) {
    // With no answer set, the fake acts like a user who cancels. It still records the proposed
    // name, so the first call shows both that the chooser was asked and that the status stayed as
    // it was.
    auto chooser = std::make_shared<FakeExportChooser>();
    HuewickModel::Services services{PalettePersistence(path()), installer, pasteboard, sampler};
    services.exportChooser = chooser;
    HuewickModel m(*RGBAColor::fromHex("#FF0000"), std::move(services));
    const QString before = m.status();
    m.exportCurrentPalette();
    EXPECT_EQ(chooser->proposed, QStringList{"Vivid Coral"});
    EXPECT_EQ(m.status(), before);
    chooser->answer = ExportFileChoosing::Choice{dir.filePath("Coral.tokens.json"), PaletteFormat::tokens};
    m.exportCurrentPalette();
    EXPECT_EQ(m.status(), "Exported Coral.tokens.json");
    EXPECT_EQ(contentsOf(chooser->answer->path).toStdString(), PaletteFormats::tokens(m.generated()));
}

// A failed export says why and leaves nothing behind, not even its temporary file.
TEST_F(Model, FailedExportSaysWhyAndLeavesNoFile) {
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    auto m = make();
    const QString missing = dir.filePath("no-such-folder/Violet.ase");
    EXPECT_FALSE(m->exportPalette(missing, PaletteFormat::ase).succeeded);
    EXPECT_EQ(m->status(), "Export failed: Could not write " + missing + ": No such file or directory");

    // A folder where the file should go: the rename fails after the temporary file was written.
    const QString folder = dir.filePath("Violet.css");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    EXPECT_FALSE(m->exportPalette(folder, PaletteFormat::css).succeeded);
    EXPECT_TRUE(m->status().startsWith("Export failed: Could not write " + folder + ": "))
        << m->status().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
        << "a leftover";
}

// A link at the chosen name is replaced by the exported file; what it pointed to is not touched.
TEST_F(Model, ExportReplacesALinkAndNeverWritesThroughIt) {
    auto m = make();
    const QString target = dir.filePath("someone-elses.txt");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs\n");
    }
    // Writing straight to this name would follow the link and overwrite the other file. Putting a
    // finished file in the link's place changes the folder's entry alone, so the target keeps its
    // bytes and the name becomes an ordinary file.
    const QString link = dir.filePath("Violet.gpl");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(m->exportPalette(link, PaletteFormat::gpl).succeeded);
    EXPECT_EQ(contentsOf(target), QByteArray("theirs\n"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(contentsOf(link).startsWith("GIMP Palette\n"));
}

} // namespace

// Tests defined further down are included too, because they register themselves before main
// starts. The application object must exist first, since the event loop and its timers depend on
// it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
