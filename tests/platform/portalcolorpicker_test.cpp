#include "platform/portalcolorpicker.h"

#include "services_testsupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string_view>

#include <optional>

using huewick::PortalColorPicker;
using huewick::RGBAColor;
using huewick::SampleOutcome;
using huewick::SampleResult;
using huewick::test::PrivateBus;

namespace {

#define SKIP_WITHOUT_BUS_OR_PYTHON(bus, python)                                                              \
    if (!(bus).isRunning())                                                                                  \
        GTEST_SKIP() << "no private D-Bus: " << (bus).error().toStdString();                                 \
    if (!(python))                                                                                           \
        GTEST_SKIP() << "/usr/bin/python3 with python3-dbus and python3-gi is needed for the test portals";

// Runs one pick to its end; absent when `done` was not called within the bound.
std::optional<SampleResult> pickOnce(PortalColorPicker& picker) {
    std::optional<SampleResult> result;
    int calls = 0;
    picker.pick(QString(), [&](SampleResult r) {
        ++calls;
        result = r;
    });
    EXPECT_EQ(calls, 0) << "answered from inside pick()";
    huewick::test::waitUntil([&] { return calls > 0; });
    huewick::test::waitUntil([] { return false; }, 300); // a second answer would arrive here
    EXPECT_LE(calls, 1);
    return result;
}

struct FakeCase {
    const char* mode;
    SampleOutcome outcome;
    std::optional<RGBAColor> color;
};

class PortalAnswers : public ::testing::TestWithParam<FakeCase> {};

// The client against a stand-in frontend that answers in ways a well-behaved portal does not.
TEST_P(PortalAnswers, OnlyTheRequestsOwnResponseFromThePortalCounts) {
    const FakeCase& c = GetParam();
    PrivateBus bus;
    const auto python = huewick::test::dbusPython();
    SKIP_WITHOUT_BUS_OR_PYTHON(bus, python);
    ASSERT_TRUE(bus.start(*python,
                          {QStringLiteral(HUEWICK_PLATFORM_TEST_HELPERS "/portal_fake_frontend.py"),
                           QString::fromLatin1(c.mode)},
                          QStringLiteral("org.freedesktop.portal.Desktop")));

    PortalColorPicker picker(bus.connection());
    // Only the silent portal runs into the call's time limit, so only it gets a short one; the
    // others answer, and a loaded machine must not turn their answer into "no portal".
    picker.setCallTimeout(std::string_view(c.mode) == "silent" ? 500 : 10000);
    const std::optional<SampleResult> result = pickOnce(picker);
    ASSERT_TRUE(result) << c.mode << ": no answer";
    EXPECT_EQ(result->outcome, c.outcome) << c.mode;
    ASSERT_EQ(result->color.has_value(), c.color.has_value()) << c.mode;
    if (c.color) {
        EXPECT_EQ(result->color->hex(), c.color->hex()) << c.mode;
        EXPECT_EQ(result->color->alpha, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PortalAnswers,
                         ::testing::Values(
                             // Nothing answers the call in time: no portal here.
                             FakeCase{"silent", SampleOutcome::unavailable, std::nullopt},
                             // A Response(0) from another connection on our request path is not the portal's.
                             FakeCase{"forged", SampleOutcome::cancelled, std::nullopt},
                             // Nor is the portal's Response on somebody else's request.
                             FakeCase{"wrongpath", SampleOutcome::cancelled, std::nullopt},
                             FakeCase{"malformed", SampleOutcome::cancelled, std::nullopt},
                             FakeCase{"outofrange", SampleOutcome::picked, RGBAColor(1, 0, 0.5)},
                             FakeCase{"oldhandle", SampleOutcome::picked, RGBAColor(0.2, 0.4, 0.6)}),
                         [](const ::testing::TestParamInfo<FakeCase>& info) {
                             return std::string(info.param.mode);
                         });

TEST(PortalColorPicker, NoPortalOnTheBusIsUnavailable) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
    PortalColorPicker picker(bus.connection());
    const std::optional<SampleResult> result = pickOnce(picker);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, SampleOutcome::unavailable);
}

// Abandoning a pick closes the portal's request (so its dialog goes away) and calls nobody.
TEST(PortalColorPicker, CancelClosesTheRequestWithoutAnswering) {
    PrivateBus bus;
    const auto python = huewick::test::dbusPython();
    SKIP_WITHOUT_BUS_OR_PYTHON(bus, python);
    if (!QFileInfo(QString::fromLatin1(huewick::test::kFrontendBinary)).isExecutable())
        GTEST_SKIP() << huewick::test::kFrontendBinary << " is missing (Debian package xdg-desktop-portal)";
    QProcess* backend = bus.start(*python,
                                  {QStringLiteral(HUEWICK_PLATFORM_TEST_HELPERS "/portal_mock_backend.py"),
                                   QString::fromLatin1(huewick::test::kBackendName), QStringLiteral("hang")},
                                  QString::fromLatin1(huewick::test::kBackendName));
    ASSERT_TRUE(backend);
    ASSERT_TRUE(bus.startPortalFrontend(true));

    PortalColorPicker picker(bus.connection());
    int calls = 0;
    picker.pick(QString(), [&](SampleResult) { ++calls; });
    QString log;
    ASSERT_TRUE(huewick::test::waitUntil([&] {
        log += PrivateBus::output(backend);
        return log.contains(QStringLiteral("PickColor"));
    }));
    picker.cancel();
    EXPECT_TRUE(huewick::test::waitUntil([&] {
        log += PrivateBus::output(backend);
        return log.contains(QStringLiteral("Close"));
    })) << log.toStdString();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(picker.isPicking());
}

} // namespace
