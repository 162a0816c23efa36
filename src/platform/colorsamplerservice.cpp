#include "platform/colorsamplerservice.h"

#include "platform/desktopwindow.h"
#include "platform/portalcolorpicker.h"
#include "platform/qcolorconversion.h"
#include "platform/screenloupe.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWindow>

#include <utility>

namespace huewick {

ColorSamplerService::ColorSamplerService(QObject* parent)
    : ColorSamplerService(QDBusConnection::sessionBus(), parent) {}

ColorSamplerService::ColorSamplerService(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_portal(new PortalColorPicker(bus, this)), m_loupe(new ScreenLoupe(this)) {
    // m_serial is read when the signal fires, not when it is connected, so the report counts for
    // the sample running at that moment.
    connect(m_portal, &PortalColorPicker::accepted, this, [this] { notePickerShown(m_serial); });
    connect(m_loupe, &ScreenLoupe::shown, this, [this] { notePickerShown(m_serial); });
}

void ColorSamplerService::notePickerShown(quint64 serial) {
    // The exchange stores the serial and tells whether it was there already: for sample 3 the
    // first call swaps 2 for 3 and emits, a second one finds 3 and returns. It stands last so that
    // a call with no sample running records nothing.
    if (!m_done || serial != m_serial || std::exchange(m_shownSerial, serial) == serial)
        return;
    emit pickerShown();
}

ColorSamplerService::~ColorSamplerService() {
    // The caller still gets its one answer, queued, so it never runs inside whoever destroys us.
    m_portal->cancel();
    m_loupe->close();
    deliver({SampleOutcome::cancelled, std::nullopt});
}

void ColorSamplerService::setPortalCallTimeout(int milliseconds) {
    m_portal->setCallTimeout(milliseconds);
}

void ColorSamplerService::askSamplingAvailable(std::function<void(bool)> answer, const QDBusConnection& bus,
                                               int timeoutMs) {
    const auto reply = [answer = std::move(answer)](bool available) {
        // Always from the event loop, never from inside the ask.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [answer, available] { answer(available); }, Qt::QueuedConnection);
    };
    if (loupeCanReadScreen() || !bus.isConnected()) {
        reply(loupeCanReadScreen());
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.portal.Screenshot") << QStringLiteral("version");
    // Asynchronous: a portal that hangs must never hold the main thread. The call's own timeout
    // bounds the wait (an unanswered call ends in a NoReply error).
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [reply](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusMessage message = call->reply();
                         // The frontend exports Screenshot only when a backend implements it;
                         // PickColor came in version 2.
                         const bool available =
                             message.type() == QDBusMessage::ReplyMessage && !message.arguments().isEmpty() &&
                             message.arguments().constFirst().value<QDBusVariant>().variant().toUInt() >= 2;
                         reply(available);
                     });
}

bool ColorSamplerService::loupeCanReadScreen() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    static const bool xwayland = DesktopWindow::onXWayland();
    return !xwayland;
}

QString ColorSamplerService::parentWindowIdentifier() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return {};
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

void ColorSamplerService::sample(std::function<void(SampleResult)> done) {
    // The running sample must be answered before m_done is overwritten below, or its caller would
    // never hear back.
    if (m_done) {
        m_portal->cancel();
        m_loupe->close();
        deliver({SampleOutcome::cancelled, std::nullopt});
    }
    m_done = std::move(done);
    const quint64 serial = ++m_serial;
    m_portal->pick(parentWindowIdentifier(),
                   [this, serial](SampleResult result) { onPortalFinished(serial, std::move(result)); });
}

void ColorSamplerService::onPortalFinished(quint64 serial, SampleResult result) {
    if (serial != m_serial || !m_done)
        return;
    if (result.outcome != SampleOutcome::unavailable) {
        deliver(std::move(result));
        return;
    }
    // No portal that picks colours: on an X server that shows the screen we can read it ourselves.
    if (loupeCanReadScreen()) {
        const bool opened = m_loupe->open([this, serial](std::optional<QColor> color) {
            if (serial != m_serial)
                return;
            const std::optional<RGBAColor> rgba = color ? fromQColor(*color) : std::nullopt;
            deliver({rgba ? SampleOutcome::picked : SampleOutcome::cancelled, rgba});
        });
        if (opened)
            return;
    }
    deliver({SampleOutcome::unavailable, std::nullopt});
}

void ColorSamplerService::deliver(SampleResult result) {
    // Emptying m_done before queueing is what limits a sample to one answer: a second deliver()
    // finds nothing and returns.
    auto done = std::exchange(m_done, nullptr);
    if (!done)
        return;
    // Queued on the application object: runs on the main thread, later, even if we are gone by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), result = std::move(result)] { done(result); },
        Qt::QueuedConnection);
}

} // namespace huewick
