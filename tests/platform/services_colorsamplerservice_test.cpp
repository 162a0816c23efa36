/*
 * Checks the sampler service's promises to its callers over D-Bus: one answer per sample, given
 * from the event loop and not from inside the call, even when the service is destroyed or sampled
 * again midway. Most tests build a RealPortal, leave through REQUIRE_PORTAL if it is not usable,
 * hand its connection to the service and count callbacks in an Answers. They wait for the first
 * answer and then keep the event loop running a little longer, so that a duplicate would be
 * counted. The availability test also uses a bare bus and a fake frontend, for portals that are
 * absent or do not reply.
 */
#include "platform/colorsamplerservice.h"

#include "services_testsupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using huewick::ColorSamplerService;
using huewick::RGBAColor;
using huewick::SampleOutcome;
using huewick::SampleResult;
using huewick::test::PrivateBus;

namespace {

// What `done` saw: how often, and the last result.
struct Answers {
    int calls = 0;
    std::optional<SampleResult> last;
    // The returned function keeps a pointer to this object, so the object has to stay where it is,
    // and alive, for as long as an answer may come.
    std::function<void(SampleResult)> callback() {
        return [this](SampleResult r) {
            ++calls;
            last = r;
        };
    }
};

// The real xdg-desktop-portal frontend on a private bus, with the test backend answering PickColor
// in `mode` (or no backend at all when `mode` is empty).
class RealPortal {
  public:
    // Checks what the machine offers first (m_skip), then starts the processes (m_error), the
    // backend before the frontend that is to use it. `color` is appended to the backend's command
    // line after the mode. With an empty mode no backend is started and backend() stays null.
    explicit RealPortal(const QString& mode, const QStringList& color = {}) {
        if (!m_bus.isRunning()) {
            m_skip = "no private D-Bus: " + m_bus.error().toStdString();
            return;
        }
        if (!QFileInfo(QString::fromLatin1(huewick::test::kFrontendBinary)).isExecutable()) {
            m_skip = std::string(huewick::test::kFrontendBinary) +
                     " is missing (Debian package xdg-desktop-portal)";
            return;
        }
        const auto python = huewick::test::dbusPython();
        if (!python) {
            m_skip =
                "/usr/bin/python3 with python3-dbus and python3-gi is needed for the test portal backend";
            return;
        }
        if (!mode.isEmpty()) {
            m_backend = m_bus.start(
                *python,
                QStringList{QStringLiteral(HUEWICK_PLATFORM_TEST_HELPERS "/portal_mock_backend.py"),
                            QString::fromLatin1(huewick::test::kBackendName), mode} +
                    color,
                QString::fromLatin1(huewick::test::kBackendName));
            if (!m_backend)
                m_error = "the test backend did not come up";
        }
        if (m_error.empty() && !m_bus.startPortalFrontend(!mode.isEmpty()))
            m_error = "xdg-desktop-portal did not come up on the private bus";
    }

    const std::string& skipReason() const { return m_skip; }
    const std::string& error() const { return m_error; }
    QDBusConnection connection() const { return m_bus.connection(); }
    QProcess* backend() const { return m_backend; }

  private:
    PrivateBus m_bus;
    QProcess* m_backend = nullptr;
    std::string m_skip;
    std::string m_error;
};

// A macro and not a function, because GTEST_SKIP and ASSERT_TRUE return from the function they
// stand in, and that has to be the test body. The caller supplies the last semicolon.
#define REQUIRE_PORTAL(portal)                                                                               \
    if (!(portal).skipReason().empty())                                                                      \
        GTEST_SKIP() << (portal).skipReason();                                                               \
    ASSERT_TRUE((portal).error().empty()) << (portal).error()

struct PortalCase {
    const char* name;
    const char* mode; // empty: the frontend has no Screenshot backend
    SampleOutcome outcome;
    // Absent means that the result must carry no colour either.
    std::optional<RGBAColor> color;
};

class SamplerThroughPortal : public ::testing::TestWithParam<PortalCase> {};

// Under the offscreen platform there is no loupe to fall back to: "no portal" is "unavailable".
TEST_P(SamplerThroughPortal, AnswersOnceFromTheEventLoop) {
    const PortalCase& c = GetParam();
    RealPortal portal(QString::fromLatin1(c.mode),
                      {QStringLiteral("0.2"), QStringLiteral("0.4"), QStringLiteral("0.6")});
    REQUIRE_PORTAL(portal);

    ColorSamplerService service(portal.connection());
    Answers answers;
    service.sample(answers.callback());
    // The event loop has not been run by the test since sample(), so an answer counted here was
    // given synchronously.
    EXPECT_EQ(answers.calls, 0) << "answered from inside sample()";
    ASSERT_TRUE(huewick::test::waitUntil([&] { return answers.calls > 0; })) << c.name << ": no answer";
    // The predicate stays false, so this wait lasts for its whole bound.
    huewick::test::waitUntil([] { return false; }, 300); // a second answer would arrive here
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(answers.last->outcome, c.outcome) << c.name;
    ASSERT_EQ(answers.last->color.has_value(), c.color.has_value()) << c.name;
    if (c.color) {
        // Compared as text with eight bits a channel, so tiny floating-point differences from the
        // trip over D-Bus do not matter. Here 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, which
        // is #336699.
        EXPECT_EQ(answers.last->color->hex(), c.color->hex());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SamplerThroughPortal,
    ::testing::Values(PortalCase{"picked", "pick", SampleOutcome::picked, RGBAColor(0.2, 0.4, 0.6)},
                      PortalCase{"cancelled", "cancel", SampleOutcome::cancelled, std::nullopt},
                      PortalCase{"failed", "error", SampleOutcome::unavailable, std::nullopt},
                      // The frontend answers UnknownMethod: no such interface.
                      PortalCase{"nobackend", "", SampleOutcome::unavailable, std::nullopt}),
    [](const ::testing::TestParamInfo<PortalCase>& info) { return std::string(info.param.name); });

// The backend is told to hang, so the cancelled answer has to come from the service's destruction
// and not from the portal.
TEST(ColorSamplerService, DestroyedMidPickStillAnswersOnceAndClosesThePortalRequest) {
    RealPortal portal(QStringLiteral("hang"));
    REQUIRE_PORTAL(portal);
    Answers answers;
    auto service = std::make_unique<ColorSamplerService>(portal.connection());
    service->sample(answers.callback());
    QString log;
    // Destroying the service before the call has reached the backend would leave no backend
    // request to close, and the wait for "Close" below would prove nothing.
    ASSERT_TRUE(huewick::test::waitUntil([&] {
        log += PrivateBus::output(portal.backend());
        return log.contains(QStringLiteral("PickColor"));
    }));
    service.reset();
    EXPECT_EQ(answers.calls, 0) << "answered from inside the destructor";
    ASSERT_TRUE(huewick::test::waitUntil([&] { return answers.calls > 0; }));
    EXPECT_EQ(answers.last->outcome, SampleOutcome::cancelled);
    // The answer and the closing are waited for separately, as they come from different processes
    // and neither order is promised. `log` keeps growing across both waits.
    EXPECT_TRUE(huewick::test::waitUntil([&] {
        log += PrivateBus::output(portal.backend());
        return log.contains(QStringLiteral("Close"));
    })) << log.toStdString();
    huewick::test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(answers.calls, 1);
}

// The two calls follow each other with no event loop run between them, so the first sample is
// still pending when the second begins. Separate Answers show which callback got which result: the
// backend's red must reach the second.
TEST(ColorSamplerService, ASecondSampleCancelsTheFirst) {
    RealPortal portal(QStringLiteral("pick"),
                      {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")});
    REQUIRE_PORTAL(portal);
    ColorSamplerService service(portal.connection());
    Answers first;
    Answers second;
    service.sample(first.callback());
    service.sample(second.callback());
    ASSERT_TRUE(huewick::test::waitUntil([&] { return first.calls > 0 && second.calls > 0; }));
    huewick::test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.last->outcome, SampleOutcome::cancelled);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.last->outcome, SampleOutcome::picked);
    // The backend's 1, 0, 0 become 255, 0, 0.
    EXPECT_EQ(second.last->color->hex(), "#FF0000");
}

struct ShownCase {
    const char* name;
    const char* mode; // empty: the frontend has no Screenshot backend
    int shown;        // how often the sampler says its picker shows
};

class SamplerPickerShown : public ::testing::TestWithParam<ShownCase> {};

// The portal that takes the call has its picker up: the app may go on with its start then. A
// frontend that has no picker tells nothing (the loupe, where there is one, tells when it shows).
TEST_P(SamplerPickerShown, OnceThePortalTakesTheCall) {
    const ShownCase& c = GetParam();
    RealPortal portal(QString::fromLatin1(c.mode));
    REQUIRE_PORTAL(portal);
    Answers answers;
    int shown = 0;
    // -1 stands for "the signal did not come"; 0 means that it came before any answer.
    int answersWhenShown = -1;
    auto service = std::make_unique<ColorSamplerService>(portal.connection());
    QObject::connect(service.get(), &ColorSamplerService::pickerShown, [&] {
        ++shown;
        answersWhenShown = answers.calls;
    });
    service->sample(answers.callback());
    EXPECT_EQ(shown, 0) << "from inside sample()";
    // Waits for either event, since without a backend there is an answer but no signal.
    ASSERT_TRUE(huewick::test::waitUntil([&] { return shown > 0 || answers.calls > 0; })) << c.name;
    huewick::test::waitUntil([] { return false; }, 300); // a second one would arrive here
    EXPECT_EQ(shown, c.shown) << c.name;
    if (c.shown > 0) {
        EXPECT_EQ(answersWhenShown, 0) << "said after the answer";
    }
    // A pick still running is answered (cancelled) from the event loop once the service is gone.
    service.reset();
    // In the "hang" case this is the cancellation caused by the reset. Without a backend the
    // answer is already there and the wait ends at once.
    EXPECT_TRUE(huewick::test::waitUntil([&] { return answers.calls > 0; }));
}

INSTANTIATE_TEST_SUITE_P(Table, SamplerPickerShown,
                         ::testing::Values(ShownCase{"picking", "hang", 1}, ShownCase{"nobackend", "", 0}),
                         [](const ::testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.name);
                         });

// Whether this desktop can sample is asked without waiting: the answer comes later, once, from the
// event loop, also from a portal that never answers (then, after the bound, as a no). Off X11 the
// portal decides.
struct AvailabilityCase {
    const char* name;
    const char* portal; // "real:<backend mode>", "real:" (no backend), "fake:<mode>", or "" (none)
    bool available;
};

class SamplingAvailability : public ::testing::TestWithParam<AvailabilityCase> {};

// Whichever kind of bus the case asks for, both branches end by setting `bus`, and the question is
// then put in the same way.
TEST_P(SamplingAvailability, IsAnsweredLaterAndOnce) {
    const AvailabilityCase& c = GetParam();
    const QString portalKind = QString::fromLatin1(c.portal);
    // Declared outside the branches so that the bus made in one of them lives until the test ends;
    // one of the two stays null.
    std::unique_ptr<RealPortal> real;
    std::unique_ptr<PrivateBus> bare;
    // QDBusConnection has no default constructor, so it needs some value here; the branches below
    // replace it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (portalKind.startsWith(QLatin1String("real:"))) {
        // Both prefixes are five characters long: "real:pick" leaves "pick", and "real:" leaves an
        // empty mode, which means no backend.
        real = std::make_unique<RealPortal>(portalKind.mid(5));
        REQUIRE_PORTAL(*real);
        bus = real->connection();
    } else {
        // An empty portal kind also comes here and starts nothing more, which leaves a bus without
        // a portal.
        bare = std::make_unique<PrivateBus>();
        if (!bare->isRunning())
            GTEST_SKIP() << "no private D-Bus: " << bare->error().toStdString();
        if (portalKind.startsWith(QLatin1String("fake:"))) {
            const auto python = huewick::test::dbusPython();
            if (!python)
                GTEST_SKIP() << "/usr/bin/python3 with python3-dbus and python3-gi is needed";
            ASSERT_TRUE(bare->start(
                *python,
                {QStringLiteral(HUEWICK_PLATFORM_TEST_HELPERS "/portal_fake_frontend.py"), portalKind.mid(5)},
                QStringLiteral("org.freedesktop.portal.Desktop")));
        }
        bus = bare->connection();
    }

    int calls = 0;
    std::optional<bool> answer;
    // Asked without a service object. The last argument is the bound after which silence becomes a
    // no; the "hung" case depends on it, so it must stay shorter than the waitUntil below.
    ColorSamplerService::askSamplingAvailable(
        [&](bool available) {
            ++calls;
            answer = available;
        },
        bus, 1000);
    EXPECT_EQ(calls, 0) << c.name << ": answered before the event loop ran";
    ASSERT_TRUE(huewick::test::waitUntil([&] { return calls > 0; })) << c.name << ": no answer";
    huewick::test::waitUntil([] { return false; }, 300); // a second answer would arrive here
    EXPECT_EQ(calls, 1) << c.name;
    // An optional that was not set does not equal false, so the cases expecting a no still need a
    // real answer.
    EXPECT_EQ(answer, c.available) << c.name;
}

// "answering" uses the fake mode whose picks do not end in a colour: for availability it is enough
// that a portal replies.
INSTANTIATE_TEST_SUITE_P(Table, SamplingAvailability,
                         ::testing::Values(AvailabilityCase{"picker", "real:pick", true},
                                           AvailabilityCase{"nobackend", "real:", false},
                                           AvailabilityCase{"noportal", "", false},
                                           AvailabilityCase{"answering", "fake:forged", true},
                                           AvailabilityCase{"hung", "fake:silent", false}),
                         [](const ::testing::TestParamInfo<AvailabilityCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ColorSamplerService, OffersNoParentWindowOffX11) {
    huewick::test::app();
    // Qt treats a null and an empty QString as equal, so either passes.
    EXPECT_EQ(ColorSamplerService::parentWindowIdentifier(), QString());
}

} // namespace
