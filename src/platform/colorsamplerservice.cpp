/*
 * Runs one screen colour pick at a time, asking the desktop portal first and falling back to the
 * loupe on X11 when the portal answers `unavailable`. sample() stores the callback under a new
 * serial, and a picker's result carries the serial it was started with, so a late one for a
 * replaced sample is dropped. Answers go out through deliver(), which empties m_done; an empty
 * m_done means that no sample is running.
 */
#include "platform/colorsamplerservice.h"

#include "platform/portalcolorpicker.h"
#include "platform/qcolorconversion.h"
#include "platform/screenloupe.h"

#include <QCoreApplication>
#include <QDBusMessage>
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

bool ColorSamplerService::samplingAvailable(const QDBusConnection& bus) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return true;
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.portal.Screenshot") << QStringLiteral("version");
    // The frontend exports Screenshot only when a backend implements it; PickColor came in version 2.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Get wraps the property in a variant, hence the double unwrapping; a value that is no number
    // reads as 0 and fails the test.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt() >= 2;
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
    // Picked and cancelled are final: someone who cancels in the portal is not shown the loupe as
    // well.
    if (result.outcome != SampleOutcome::unavailable) {
        deliver(std::move(result));
        return;
    }
    // No portal that picks colours: on X11 we can still read the screen ourselves.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const bool opened = m_loupe->open([this, serial](std::optional<QColor> color) {
            if (serial != m_serial)
                return;
            const std::optional<RGBAColor> rgba = color ? fromQColor(*color) : std::nullopt;
            deliver({rgba ? SampleOutcome::picked : SampleOutcome::cancelled, rgba});
        });
        // From here the loupe's callback answers; going on would report `unavailable` while the
        // loupe is still open.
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
