#include "model/appsettings.h"
#include "model/huewickmodel.h"
#include "model/servicefakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace huewick;
using namespace huewick::testing;

namespace {

// Runs the event loop until `done` holds or about five seconds have passed.
template <typename Done> void waitUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

class AppSettingsTest : public ::testing::Test {
  protected:
    std::unique_ptr<HuewickModel> makeModel() {
        HuewickModel::Services services{PalettePersistence(m_home.path() + "/saved.json"),
                                        std::make_shared<FakeInstaller>(), m_pasteboard, nullptr};
        services.settings = SettingsStore(settingsPath());
        services.autostart = AutostartEntry(m_home.path() + "/autostart");
        return std::make_unique<HuewickModel>(*RGBAColor::fromHex("#6E56CF"), std::move(services));
    }
    QString settingsPath() const { return m_home.path() + "/Huewick/settings.json"; }

    QTemporaryDir m_home;
    std::shared_ptr<FakePasteboard> m_pasteboard = std::make_shared<FakePasteboard>();
};

// A click copies hex text by default, and the chosen form when the setting says so; the status
// names the hex text either way.
TEST_F(AppSettingsTest, AClickCopiesTheChosenText) {
    auto model = makeModel();
    ASSERT_NE(model->settings(), nullptr);
    const struct {
        const char* format;
        const char* text;
    } cases[] = {{"hex", "#6E56CF"},
                 {"rgb", "rgb(110 86 207)"},
                 {"hsl", "hsl(252 56% 57.5%)"},
                 {"oklch", "oklch(54.17% 0.17903 288.03)"}};
    for (const auto& c : cases) {
        model->settings()->setCopyFormat(QString::fromLatin1(c.format));
        model->copySource();
        EXPECT_EQ(m_pasteboard->texts.back(), c.text);
        EXPECT_EQ(model->clickText(model->generated().source), c.text);
        EXPECT_EQ(model->status().toStdString(), "Copied Violet \u00B7 #6E56CF");
    }
    // Kept for the next run.
    EXPECT_EQ(makeModel()->settings()->copyFormat(), QStringLiteral("oklch"));
}

// A change written by another program (huewick-cli settings set) reaches a running model.
TEST_F(AppSettingsTest, AChangeOfTheFileReachesTheRunningModel) {
    auto model = makeModel();
    ASSERT_TRUE(SettingsStore(settingsPath()).save({QStringLiteral("Ctrl+Alt+C"), QStringLiteral("hsl")}));
    waitUntil([&] { return model->settings()->copyFormat() == u"hsl"; });
    EXPECT_EQ(model->settings()->copyFormat(), QStringLiteral("hsl"));
    EXPECT_EQ(model->settings()->shortcut(), QStringLiteral("Ctrl+Alt+C"));

    // And a second change, after the file was replaced once.
    ASSERT_TRUE(SettingsStore(settingsPath()).save({QString(), QStringLiteral("rgb")}));
    waitUntil([&] { return model->settings()->copyFormat() == u"rgb"; });
    EXPECT_EQ(model->settings()->copyFormat(), QStringLiteral("rgb"));
    EXPECT_TRUE(model->settings()->shortcut().isEmpty());
}

// An unreadable settings file: the defaults, and a status that says so.
TEST_F(AppSettingsTest, AnUnreadableFileGivesTheDefaultsAndSaysSo) {
    QDir().mkpath(m_home.path() + "/Huewick");
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    auto model = makeModel();
    EXPECT_EQ(model->settings()->copyFormat(), QStringLiteral("hex"));
    EXPECT_EQ(model->status(), QStringLiteral("Settings could not be read; the defaults apply"));
    EXPECT_TRUE(model->statusDetail().contains(QStringLiteral("is not a settings file")));
}

} // namespace

namespace {

// A desktop binding that answers later, as the portal's does.
class LaterBinding : public GlobalShortcutBinding {
  public:
    State bind(const QString& shortcut) override {
        asked = shortcut;
        return {Outcome::bound, QStringLiteral("Waiting for the desktop…")};
    }
    QString asked;
};

// The desktop's later answer is what Settings shows, a taken key says so in the status, and the
// page hears of each answer.
TEST_F(AppSettingsTest, TheDesktopsLaterAnswerIsTheShortcutsState) {
    ASSERT_TRUE(SettingsStore(settingsPath()).save({QStringLiteral("Ctrl+Alt+C"), QStringLiteral("hex")}));
    auto model = makeModel();
    AppSettings* settings = model->settings();
    auto binding = std::make_shared<LaterBinding>();
    settings->setShortcutBinding(binding);
    EXPECT_EQ(binding->asked, QStringLiteral("Ctrl+Alt+C"));
    EXPECT_EQ(settings->shortcutState().message, QStringLiteral("Waiting for the desktop…"));

    int changes = 0;
    QObject::connect(settings, &AppSettings::changed, [&] { ++changes; });
    binding->stateChanged({GlobalShortcutBinding::Outcome::bound, QStringLiteral("Ctrl+Alt+C (desktop)")});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(settings->shortcutState().outcome, GlobalShortcutBinding::Outcome::bound);
    EXPECT_EQ(settings->shortcutState().message, QStringLiteral("Ctrl+Alt+C (desktop)"));

    binding->stateChanged({GlobalShortcutBinding::Outcome::taken, QStringLiteral("Ctrl+Alt+C is taken")});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(settings->shortcutState().outcome, GlobalShortcutBinding::Outcome::taken);
    EXPECT_EQ(model->status().toStdString(), "The Sample shortcut is taken");
}

} // namespace
