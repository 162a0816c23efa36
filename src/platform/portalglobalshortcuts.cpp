/*
 * Binds one global shortcut through the desktop portal in two request rounds and passes its
 * presses on. bind() drops the previous session and sends CreateSession; the Response makes
 * onResponse store the session path and send BindShortcuts, and the second Response completes the
 * binding, after which onActivated forwards presses. Both rounds go through request(), which
 * subscribes to the Response before calling and shares one request path and one answer timer, so a
 * single request is awaited at a time. m_serial lets callbacks left over from an earlier bind()
 * recognise that they are stale.
 */
#include "platform/portalglobalshortcuts.h"

#include "platform/portalcolorpicker.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QKeySequence>
#include <QRandomGenerator>

#include <memory>
#include <utility>

namespace {

// One shortcut of BindShortcuts: its id and properties, (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Qt D-Bus needs this pair of operators to register the type. The order of the fields gives the
// wire signature (sa{sv}), so writing and reading must keep the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro specialises a Qt template and has to stand outside any namespace, which is why
// PortalShortcut is declared before huewick opens and pulled in with a using declaration.
Q_DECLARE_METATYPE(PortalShortcut)

namespace huewick {
namespace {

using ::PortalShortcut;

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// Sent in BindShortcuts, then matched in the desktop's answer and again in each Activated signal,
// so all three uses must share this one value.
const QString kShortcutId = QStringLiteral("sample");

QString notBoundMessage() {
    return QStringLiteral("The desktop did not bind the shortcut: bind the command huewick --sample to a key "
                          "in its keyboard settings");
}

// The trigger_description of the shortcut `id` in a BindShortcuts answer's `shortcuts`
// (a(sa{sv})); empty when absent.
QString triggerOf(const QVariantMap& results, const QString& id) {
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    if (!value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    // The signature is compared before anything is read, because the extraction below assumes
    // exactly this layout.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return {};
    QString trigger;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString shortcutId;
        QVariantMap properties;
        argument.beginStructure();
        argument >> shortcutId >> properties;
        argument.endStructure();
        // The loop runs on after a match so that endArray() is reached with the whole array
        // consumed; if an id appeared twice, the later entry would win.
        if (shortcutId == id)
            trigger = properties.value(QStringLiteral("trigger_description")).toString();
    }
    argument.endArray();
    return trigger;
}

} // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    // Both the element and the list type must be registered before bindInSession() puts a list
    // into a message, or Qt could not marshal it.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] { fail(notBoundMessage()); });
    // Naming the portal's well-known name lets only signals from its owner through.
    [[maybe_unused]] const bool listening =
        m_bus.connect(kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                      SLOT(onActivated(QDBusMessage)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    unsubscribe();
    closeSession();
}

// Works on the first key combination of the sequence and accepts letters, digits and F1 to F35.
// For "Ctrl+Alt+C", Key_C - Key_A is 2, so the name is 'a' + 2 = "c" and the result "CTRL+ALT+c".
// An empty result also tells bind() to refuse the shortcut.
QString PortalGlobalShortcuts::portalTrigger(const QString& shortcut) {
    const QKeySequence sequence = QKeySequence::fromString(shortcut, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return {};
    const QKeyCombination combination = sequence[0];
    const int key = int(combination.key());
    QString name;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name = QChar(char16_t(u'a' + (key - Qt::Key_A)));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        name = QChar(char16_t(u'0' + (key - Qt::Key_0)));
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        name = QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    else
        return {};
    // Modifiers are added in a fixed order whatever the input's order: "Shift+Ctrl+F5" becomes
    // "CTRL+SHIFT+F5".
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    parts << name;
    return parts.join(QLatin1Char('+'));
}

void PortalGlobalShortcuts::probe(const QDBusConnection& bus, std::function<void(bool)> done, int timeoutMs) {
    if (!bus.isConnected()) {
        // Queued so that `done` never runs inside probe(); being static, it has no object of its
        // own and borrows the application as context.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kShortcutsInterface << QStringLiteral("version");
    // The watcher has no parent, so the handler below has to delete it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *finished;
                         // toUInt() gives 0 for a value that is not a number, so such an answer
                         // counts as no support.
                         done(!reply.isError() && reply.value().variant().toUInt() >= 1);
                     });
}

// The returned state is provisional when a request is started: `bound` with a waiting text,
// followed by the real outcome through stateChanged. An empty or untranslatable shortcut is
// answered at once, but the earlier session has been closed by then.
GlobalShortcutBinding::State PortalGlobalShortcuts::bind(const QString& shortcut) {
    // Each shortcut gets a session of its own: a session binds its shortcuts once.
    ++m_serial;
    // Stopped first, or the deadline of the previous bind() could fail this one.
    m_answerTimer.stop();
    unsubscribe();
    closeSession();
    m_step = Step::none;
    m_shortcut = shortcut;
    if (shortcut.isEmpty())
        return {Outcome::off, QStringLiteral("Off")};
    if (portalTrigger(shortcut).isEmpty())
        return {Outcome::unsupported, QStringLiteral("Not a shortcut: %1").arg(shortcut)};
    m_step = Step::creating;
    // Names the session, separately from the handle token that request() makes for the request
    // object. The random part is padded to eight hex digits: serial 3 with 0x1a2b gives
    // "huewick3_00001a2b".
    const QString sessionToken = QStringLiteral("huewick%1_%2")
                                     .arg(m_serial)
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    request(QStringLiteral("CreateSession"), {}, sessionToken);
    return {Outcome::bound, QStringLiteral("Waiting for the desktop…")};
}

// Appends the options map as the last argument, where both portal methods expect it. Sets no step
// itself: the caller must set m_step beforehand, since onResponse reads it to tell which round was
// answered.
void PortalGlobalShortcuts::request(const QString& method, const QList<QVariant>& arguments,
                                    const QString& sessionToken) {
    const quint64 serial = m_serial;
    const QString token = QStringLiteral("huewick%1_%2")
                              .arg(serial)
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Listen before calling: the portal may answer before its reply to the call reaches us.
    if (!m_bus.isConnected() || !subscribe(PortalColorPicker::requestPath(m_bus.baseService(), token))) {
        // Deferred to the event loop so that bind() returns its waiting state before the failure
        // is reported; a direct call would deliver the two in the wrong order.
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (serial == m_serial)
                    fail(notBoundMessage());
            },
            Qt::QueuedConnection);
        return;
    }
    QVariantMap options{{QStringLiteral("handle_token"), token}};
    if (!sessionToken.isEmpty())
        options.insert(QStringLiteral("session_handle_token"), sessionToken);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcutsInterface, method);
    QList<QVariant> all = arguments;
    all << options;
    call.setArguments(all);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, serial](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // A newer bind() has taken over; failing here would tear down its session.
                if (serial != m_serial)
                    return;
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    fail(notBoundMessage());
                    return;
                }
                // Learned from the first successful reply and kept; onResponse and onActivated
                // then compare senders with it.
                if (m_portalOwner.isEmpty())
                    m_portalOwner = reply.reply().service();
                // Portals older than the handle_token option return a handle of their own choosing.
                const QString handle = reply.value().path();
                if (!handle.isEmpty() && handle != m_requestPath && !subscribe(handle))
                    fail(notBoundMessage());
            });
    // Covers the wait for the Response, including any dialog, while m_callTimeoutMs limits just
    // the method call. Each round restarts it, so by default BindShortcuts gets its own full
    // 120000 ms.
    m_answerTimer.start(m_answerTimeoutMs);
}

bool PortalGlobalShortcuts::subscribe(const QString& path) {
    unsubscribe();
    // Recorded before connecting, so the path is set even when this returns false; the fail() that
    // follows clears it through unsubscribe().
    m_requestPath = path;
    return m_bus.connect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

void PortalGlobalShortcuts::unsubscribe() {
    if (m_requestPath.isEmpty())
        return;
    m_bus.disconnect(kPortalService, m_requestPath, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    m_requestPath.clear();
}

void PortalGlobalShortcuts::closeSession() {
    if (m_session.isEmpty())
        return;
    QDBusMessage close =
        QDBusMessage::createMethodCall(kPortalService, m_session, kSessionInterface, QStringLiteral("Close"));
    // A portal that is no longer running has no session left to close, so it should not be started
    // for this.
    close.setAutoStartService(false);
    m_bus.send(close);
    m_session.clear();
}

void PortalGlobalShortcuts::onResponse(uint response, const QVariantMap& results,
                                       const QDBusMessage& message) {
    // An empty path means no answer is awaited, which drops a Response delivered after
    // unsubscribe().
    if (m_requestPath.isEmpty() || message.path() != m_requestPath)
        return;
    if (!m_portalOwner.isEmpty() && message.service() != m_portalOwner)
        return;
    // Must come before the step handling: bindInSession() subscribes to a new path and restarts
    // the timer, and cleaning up afterwards would undo both.
    m_answerTimer.stop();
    unsubscribe();
    if (response != 0) {
        // 1: the user said no; 2: the desktop failed.
        fail(notBoundMessage());
        return;
    }
    if (m_step == Step::creating) {
        m_session = results.value(QStringLiteral("session_handle")).toString();
        if (m_session.isEmpty()) {
            fail(notBoundMessage());
            return;
        }
        bindInSession();
    } else if (m_step == Step::binding) {
        m_step = Step::bound;
        QString trigger = triggerOf(results, kShortcutId);
        // Without a description from the desktop, the requested shortcut is shown in the
        // platform's own notation.
        if (trigger.isEmpty())
            trigger = QKeySequence::fromString(m_shortcut, QKeySequence::PortableText)
                          .toString(QKeySequence::NativeText);
        answer({Outcome::bound, trigger});
    }
}

void PortalGlobalShortcuts::bindInSession() {
    m_step = Step::binding;
    QVariantMap properties{{QStringLiteral("description"), QStringLiteral("Pick a colour from the screen")},
                           {QStringLiteral("preferred_trigger"), portalTrigger(m_shortcut)}};
    const QList<PortalShortcut> shortcuts{{kShortcutId, properties}};
    // The explicit types matter on the wire: QDBusObjectPath is sent as an object path, whereas a
    // plain QString would go out as a string and change the call's signature.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()}, {});
}

void PortalGlobalShortcuts::onActivated(const QDBusMessage& message) {
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    if (message.signature() != QLatin1String("osta{sv}"))
        return;
    const QList<QVariant> arguments = message.arguments();
    const QDBusObjectPath session = arguments.at(0).value<QDBusObjectPath>();
    const QString id = arguments.at(1).toString();
    // Presses count once binding is complete, and just for the current session, so a late signal
    // from a session closed by a newer bind() is ignored.
    if (m_step != Step::bound || session.path() != m_session || id != kShortcutId)
        return;
    if (!m_portalOwner.isEmpty() && message.service() != m_portalOwner)
        return;
    if (activated)
        activated();
}

// Resets everything before reporting, so a stateChanged handler that calls bind() again starts
// from a clean state and its new request is not torn down on return.
void PortalGlobalShortcuts::fail(const QString& message) {
    m_answerTimer.stop();
    unsubscribe();
    closeSession();
    m_step = Step::none;
    answer({Outcome::unsupported, message});
}

void PortalGlobalShortcuts::answer(const State& state) {
    if (stateChanged)
        stateChanged(state);
}

} // namespace huewick
