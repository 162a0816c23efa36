// The loupe end to end on a real X server: a private Xvfb shows a fixture image, the sampler runs
// with no portal on its bus, and xdotool plays the user.
#include "services_testsupport.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using huewick::test::PrivateBus;

namespace {

struct LoupeCase {
    const char* name;
    std::vector<QStringList> input; // xdotool commands, run in order once the loupe shows
    const char* output;             // what the sampler printed
};

// A private X server showing a fixture image at its top left, with no portal on the session bus,
// so the sampler falls back to the loupe; xdotool plays the user.
class LoupeFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QProcess* process : {m_sampler.get(), m_image.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    QString xdotool(const QStringList& arguments, int timeoutMs = 15000) {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(m_xdotool, arguments);
        process.waitForFinished(timeoutMs);
        m_xdotoolError = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Starts the X server with `image` on it (skips the test when the tools are missing); with
    // `monitors` (xrandr --setmonitor arguments), its one screen is split into those.
    void showImage(const QString& image, const std::vector<QStringList>& monitors = {}) {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString display = QStandardPaths::findExecutable(QStringLiteral("display"));
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || m_xdotool.isEmpty() ||
            display.isEmpty())
            GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick's display (Debian packages xvfb, xdotool, "
                            "imagemagick)";
        if (!m_bus.isRunning())
            GTEST_SKIP() << "no private D-Bus: " << m_bus.error().toStdString();
        const QString xrandr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
        if (!monitors.empty() && xrandr.isEmpty())
            GTEST_SKIP() << "needs xrandr (Debian package x11-xserver-utils)";
        m_x = std::make_unique<huewick::test::PrivateDisplay>(QStringLiteral("1600x480x24"));
        ASSERT_TRUE(m_x->isRunning()) << m_x->error().toStdString();
        m_environment.insert(QStringLiteral("DISPLAY"), m_x->display());
        for (const QStringList& monitor : monitors) {
            QProcess setMonitor;
            setMonitor.setProcessEnvironment(m_environment);
            setMonitor.start(xrandr, QStringList{QStringLiteral("--setmonitor")} + monitor);
            ASSERT_TRUE(setMonitor.waitForFinished(10000) && setMonitor.exitCode() == 0)
                << "xrandr --setmonitor " << monitor.join(' ').toStdString() << ": "
                << setMonitor.errorString().toStdString() << ", "
                << setMonitor.readAllStandardError().toStdString();
        }
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_image = std::make_unique<QProcess>();
        m_image->setProcessEnvironment(m_environment);
        m_image->start(display, {QStringLiteral("-borderwidth"), QStringLiteral("0"),
                                 QStringLiteral("-geometry"), QStringLiteral("+0+0"),
                                 QStringLiteral("-title"), QStringLiteral("huewick-fixture"), image});
        ASSERT_FALSE(
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("huewick-fixture")})
                .isEmpty())
            << m_xdotoolError.toStdString();
        // Mapped is not yet painted: wait until the screen shows the image, or the loupe grabs black.
        const QColor first = QImage(image).pixelColor(1, 1);
        ASSERT_TRUE(huewick::test::waitUntil([&] { return rootPixel(QPoint(1, 1)) == first; }))
            << "the fixture image never showed";
    }

    // The colour of one pixel of the screen, as ImageMagick's import reads it.
    QColor rootPixel(QPoint at) {
        QProcess import;
        import.setProcessEnvironment(m_environment);
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                      QStringLiteral("1x1+%1+%2").arg(at.x()).arg(at.y()), QStringLiteral("ppm:-")});
        import.waitForFinished(10000);
        return QImage::fromData(import.readAllStandardOutput(), "PPM").pixelColor(0, 0);
    }

    // Runs the sampler (at Qt's scale factor `scale`), plays `input` once the loupe shows, and
    // returns what the sampler printed.
    std::string sample(const std::vector<QStringList>& input, const QString& scale = QStringLiteral("1"),
                       const QString& screenScales = {}) {
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        if (!screenScales.isEmpty())
            environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), screenScales);
        m_sampler = std::make_unique<QProcess>();
        m_sampler->setProcessEnvironment(environment);
        m_sampler->start(QStringLiteral(HUEWICK_SAMPLER_MANUAL), {});
        if (xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("Huewick loupe")})
                .isEmpty())
            return "the loupe did not show";
        for (const QStringList& command : input)
            xdotool(command);
        if (!m_sampler->waitForFinished(15000))
            return "the sampler did not answer";
        m_samplerError = QString::fromUtf8(m_sampler->readAllStandardError());
        return QString::fromUtf8(m_sampler->readAllStandardOutput()).trimmed().toStdString();
    }

    PrivateBus m_bus; // no portal on it: the sampler must fall back to the loupe
    std::unique_ptr<huewick::test::PrivateDisplay> m_x;
    std::unique_ptr<QProcess> m_image, m_sampler;
    QProcessEnvironment m_environment = huewick::test::desktoplessEnvironment();
    QString m_xdotool;
    QString m_xdotoolError; // what the last xdotool said on standard error
    QString m_samplerError; // what the last sampler said on standard error
};

class LoupeOnX11 : public LoupeFixture, public ::testing::WithParamInterface<LoupeCase> {};

TEST_P(LoupeOnX11, PicksThePixelUnderThePointerOrCancels) {
    // The fixture: #336699 in x 0...159, #CC3300 in x 160...319, 120 high, at the top left.
    showImage(QStringLiteral(HUEWICK_PLATFORM_TEST_DATA "/loupe-two-colours.png"));
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(sample(GetParam().input), GetParam().output);
    // The loupe told when it was on screen (what a sample start waits for before its tray).
    EXPECT_TRUE(m_samplerError.contains(QStringLiteral("picker shown"))) << m_samplerError.toStdString();
}

// A tooltip that shows as the sampling starts is not frozen into the loupe's image: a click where
// it was picks the screen beneath it.
TEST_F(LoupeFixture, TheFrozenImageHasNoTooltip) {
    showImage(QStringLiteral(HUEWICK_PLATFORM_TEST_DATA "/loupe-two-colours.png"));
    if (IsSkipped() || HasFatalFailure())
        return;
    m_environment.insert(QStringLiteral("HUEWICK_MANUAL_TOOLTIP"), QStringLiteral("20,30"));
    // The tooltip's text starts a little right of and below the point, and runs well past 100.
    EXPECT_EQ(sample({{QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("56"),
                       QStringLiteral("click"), QStringLiteral("1")}}),
              "picked #336699")
        << m_samplerError.toStdString();
}

// Every pixel of this pattern differs from all its neighbours, and its colour says where it is.
QColor patternColor(int x, int y) {
    return QColor(x % 256, y % 256, 0x40 + 16 * (x / 256) + y / 256);
}

// Writes the pattern, `size` large, into `dir`; returns its path.
QString writePattern(const QTemporaryDir& dir, QSize size) {
    QImage pattern(size, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixelColor(x, y, patternColor(x, y));
    const QString path = dir.filePath(QStringLiteral("pattern.png"));
    return pattern.save(path) ? path : QString();
}

std::string picked(QPoint device) {
    return "picked " + patternColor(device.x(), device.y()).name(QColor::HexRgb).toUpper().toStdString();
}

QStringList clickAt(QPoint device) {
    return {QStringLiteral("mousemove"), QString::number(device.x()), QString::number(device.y()),
            QStringLiteral("click"), QStringLiteral("1")};
}

class LoupeAtScale : public LoupeFixture, public ::testing::WithParamInterface<const char*> {};

// The pick is the device pixel under the pointer's hot spot at every scale, also at odd device
// coordinates that no whole logical pixel lands on, and on the screen's last row and column (which
// the screen's rounded logical size misses at 3: 1600 / 3 is 533, and 533 * 3 only 1599).
TEST_P(LoupeAtScale, PicksTheDevicePixelUnderThePointer) {
    QTemporaryDir dir;
    const QString path = writePattern(dir, QSize(1600, 480));
    ASSERT_FALSE(path.isEmpty());
    showImage(path);
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const QPoint device :
         {QPoint(101, 318), QPoint(203, 77), QPoint(298, 299), QPoint(1599, 479), QPoint(1599, 0)})
        EXPECT_EQ(sample({clickAt(device)}, QString::fromLatin1(GetParam())), picked(device))
            << "scale " << GetParam() << ", pointer at " << device.x() << "," << device.y();
    // The arrow keys step one device pixel from there.
    EXPECT_EQ(sample({QStringList{QStringLiteral("mousemove"), QStringLiteral("101"), QStringLiteral("318")},
                      QStringList{QStringLiteral("key"), QStringLiteral("Right")},
                      QStringList{QStringLiteral("key"), QStringLiteral("Return")}},
                     QString::fromLatin1(GetParam())),
              picked(QPoint(102, 318)))
        << "scale " << GetParam() << ", Right from 101,318";
}

// Two screens side by side, the left at scale 1 and the right at scale 2: each pick is the device
// pixel under the pointer on its own screen.
TEST_F(LoupeFixture, PicksTheDevicePixelOnScreensOfDifferentScales) {
    QTemporaryDir dir;
    const QString path = writePattern(dir, QSize(1600, 480));
    ASSERT_FALSE(path.isEmpty());
    showImage(path, {{QStringLiteral("L"), QStringLiteral("800/211x480/127+0+0"), QStringLiteral("screen")},
                     {QStringLiteral("R"), QStringLiteral("800/211x480/127+800+0"), QStringLiteral("none")}});
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const QPoint device :
         {QPoint(101, 318), QPoint(799, 0), QPoint(800, 0), QPoint(1003, 77), QPoint(1599, 479)})
        EXPECT_EQ(sample({clickAt(device)}, QStringLiteral("1"), QStringLiteral("L=1;R=2")), picked(device))
            << "pointer at " << device.x() << "," << device.y();
}

INSTANTIATE_TEST_SUITE_P(
    Scales, LoupeAtScale, ::testing::Values("1", "1.25", "1.5", "1.75", "2", "3"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });

QStringList args(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* a : list)
        result << QString::fromLatin1(a);
    return result;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoupeOnX11,
    ::testing::Values(
        LoupeCase{"click", {args({"mousemove", "60", "60", "click", "1"})}, "picked #336699"},
        LoupeCase{"enter", {args({"mousemove", "200", "100"}), args({"key", "Return"})}, "picked #CC3300"},
        // The arrow keys step one pixel across the edge between the two colours.
        LoupeCase{"right",
                  {args({"mousemove", "159", "60"}), args({"key", "Right"}), args({"key", "Return"})},
                  "picked #CC3300"},
        LoupeCase{"left",
                  {args({"mousemove", "160", "60"}), args({"key", "Left"}), args({"key", "Return"})},
                  "picked #336699"},
        LoupeCase{"escape", {args({"mousemove", "60", "60"}), args({"key", "Escape"})}, "cancelled"},
        LoupeCase{"rightclick", {args({"mousemove", "60", "60", "click", "3"})}, "cancelled"}),
    [](const ::testing::TestParamInfo<LoupeCase>& info) { return std::string(info.param.name); });

} // namespace
