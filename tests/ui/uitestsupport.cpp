#include "uitestsupport.h"

#include "persistence/palettepersistence.h"
#include "platform/imagedecoder.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

namespace huewick::testing {

void PanelTest::SetUp() {
    ASSERT_TRUE(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
    qputenv("XDG_STATE_HOME", (m_home.path() + "/state").toUtf8());
}

void PanelTest::TearDown() {
    // No window outlives its test.
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->hide();
}

QString PanelTest::palettePath() const {
    return m_home.path() + "/data/Huewick/saved-palettes.json";
}

QString PanelTest::recentPath() const {
    return m_home.path() + "/state/Huewick/recent-colors.json";
}

std::unique_ptr<HuewickModel> PanelTest::makeModel(const char* hex) {
    HuewickModel::Services services{PalettePersistence(palettePath()),
                                    m_installer,
                                    m_pasteboard,
                                    m_sampler,
                                    /*loadLater=*/false,
                                    m_systemColors};
    services.recentColors = RecentColorsStore(recentPath());
    services.exportChooser = m_exportChooser;
    services.imageDecoder = std::make_shared<ImageDecoder>();
    services.imageFiles = m_imageFiles;
    services.settings = SettingsStore(m_home.path() + QStringLiteral("/config/Huewick/settings.json"));
    services.autostart = AutostartEntry(m_home.path() + QStringLiteral("/config/autostart"));
    services.desktopFolders = DesktopThemeApplier::Folders{m_home.path() + QStringLiteral("/config"),
                                                           m_home.path() + QStringLiteral("/data"),
                                                           m_home.path() + QStringLiteral("/state")};
    return std::make_unique<HuewickModel>(*RGBAColor::fromHex(hex), std::move(services));
}

void PanelTest::useNamed(HuewickModel& model, const QString& name) {
    SavedPalette palette;
    palette.name = name.toStdString();
    palette.source = model.generated().source;
    model.use(palette);
}

void PanelTest::writeSavedPalettes(int count) {
    std::vector<SavedPalette> palettes;
    const auto now = currentTimestamp();
    for (int i = 0; i < count; ++i) {
        SavedPalette palette;
        palette.id.bytes[0] = 0x40;
        palette.id.bytes[14] = std::uint8_t(i >> 8);
        palette.id.bytes[15] = std::uint8_t(i);
        palette.name = "Palette " + std::to_string(i);
        palette.createdAt = now - std::chrono::minutes(i);
        palette.source = RGBAColor(double(i % 256) / 255.0, 0.4, 0.6);
        std::vector<NamedColor> colors;
        colors.reserve(14);
        for (int c = 0; c < 14; ++c)
            colors.push_back(NamedColor{"c" + std::to_string(c), "Color " + std::to_string(c),
                                        RGBAColor(double(c) / 14.0, double(i % 100) / 100.0, 0.5),
                                        std::nullopt});
        palette.colors = colors;
        palettes.push_back(std::move(palette));
    }
    const auto written =
        PalettePersistence(palettePath()).update({}, {}, [&](auto& list) { list = palettes; });
    ASSERT_TRUE(written.value) << written.error.toStdString();
}

void showAndWait(QWidget* widget) {
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    widget->activateWindow();
    // Offscreen and without a window manager the window may never be told it is active; the
    // tests that need the keyboard focus check it themselves.
    (void)QTest::qWaitForWindowActive(widget, 1000);
    spin(20);
}

void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A slow machine may use up the time on the first events alone: what they posted in turn
    // (a queued command, a layout request, the layout's resize) runs too before the test looks.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 1000 && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
    }
}

QWidget* findByAccessibleName(const QWidget* root, const QString& name) {
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->accessibleName() == name && widget->isVisibleTo(root->window()))
            return widget;
    ADD_FAILURE() << "no visible widget named " << name.toStdString();
    return nullptr;
}

} // namespace huewick::testing

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // also when the build lists the tests
    // The panel is measured at its own sizes, whatever scale or theme the desktop running the tests
    // has; a child run that a test started with a scale of its own keeps that.
    if (!qEnvironmentVariableIsSet("HUEWICK_TEST_OWN_SCALE")) {
        for (const char* name :
             {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
              "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
            qunsetenv(name);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
