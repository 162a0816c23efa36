// The huewick program itself, started as a user starts it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the built program as a child process with no display to find, and checks its exit code,
// its exact error text and an empty standard output.
TEST(AppProcess, WithoutADisplaySaysSoAndExitsTwo) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the tester's environment, so a desktop session's displays must go.
    // QT_QPA_PLATFORM goes too: a platform such as offscreen would let Qt start without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(HUEWICK_APP_BINARY), {});
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "Qt aborted";
    EXPECT_EQ(app.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(app.readAllStandardError()).toStdString(),
              "huewick: no graphical display (DISPLAY or WAYLAND_DISPLAY); for palettes in a terminal use "
              "huewick-cli\n");
    EXPECT_TRUE(app.readAllStandardOutput().isEmpty());
}

} // namespace
