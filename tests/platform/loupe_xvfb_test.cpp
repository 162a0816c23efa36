// The loupe end to end on a real X server: a private Xvfb shows a fixture image, the sampler runs
// with no portal on its bus, and xdotool plays the user.
#include "services_testsupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

class LoupeOnX11 : public ::testing::TestWithParam<LoupeCase> {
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
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    std::unique_ptr<huewick::test::PrivateDisplay> m_x;
    std::unique_ptr<QProcess> m_image, m_sampler;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QString m_xdotool;
};

TEST_P(LoupeOnX11, PicksThePixelUnderThePointerOrCancels) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString display = QStandardPaths::findExecutable(QStringLiteral("display"));
    if (xvfb.isEmpty() || m_xdotool.isEmpty() || display.isEmpty())
        GTEST_SKIP()
            << "needs Xvfb, xdotool and ImageMagick's display (Debian packages xvfb, xdotool, imagemagick)";
    PrivateBus bus; // no portal on it: the sampler must fall back to the loupe
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();

    m_x = std::make_unique<huewick::test::PrivateDisplay>();
    ASSERT_TRUE(m_x->isRunning()) << m_x->error().toStdString();
    m_environment.insert(QStringLiteral("DISPLAY"), m_x->display());
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // The fixture: #336699 in x 0...159, #CC3300 in x 160...319, 120 high, at the top left.
    m_image = std::make_unique<QProcess>();
    m_image->setProcessEnvironment(m_environment);
    m_image->start(display,
                   {QStringLiteral("-borderwidth"), QStringLiteral("0"), QStringLiteral("-geometry"),
                    QStringLiteral("+0+0"), QStringLiteral("-title"), QStringLiteral("huewick-fixture"),
                    QStringLiteral(HUEWICK_PLATFORM_TEST_DATA "/loupe-two-colours.png")});
    ASSERT_FALSE(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), QStringLiteral("huewick-fixture")})
                     .isEmpty());

    m_sampler = std::make_unique<QProcess>();
    m_sampler->setProcessEnvironment(m_environment);
    m_sampler->start(QStringLiteral(HUEWICK_SAMPLER_MANUAL), {});
    ASSERT_FALSE(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), QStringLiteral("Huewick loupe")})
                     .isEmpty())
        << "the loupe did not show";
    for (const QStringList& command : GetParam().input)
        xdotool(command);

    ASSERT_TRUE(m_sampler->waitForFinished(15000)) << "the sampler did not answer";
    EXPECT_EQ(QString::fromUtf8(m_sampler->readAllStandardOutput()).trimmed().toStdString(),
              GetParam().output);
}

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
