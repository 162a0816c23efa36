#include "platform/portalcolorpicker.h"

#include "platform/qcolorconversion.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

#include <cmath>
#include <utility>

namespace huewick {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The colour of a Response's results: `color` as (ddd), sRGB 0...1. Anything else is absent.
std::optional<RGBAColor> colorOf(const QVariantMap& results) {
    const QVariant value = results.value(QStringLiteral("color"));
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double channels[3] = {0, 0, 0};
    argument.beginStructure();
    argument >> channels[0] >> channels[1] >> channels[2];
    argument.endStructure();
    for (double c : channels)
        if (!std::isfinite(c))
            return std::nullopt;
    return RGBAColor(channels[0], channels[1], channels[2], 1.0);
}

} // namespace

PortalColorPicker::PortalColorPicker(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {}

PortalColorPicker::~PortalColorPicker() {
    cancel();
}

QString PortalColorPicker::requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void PortalColorPicker::pick(const QString& parentWindow, std::function<void(SampleResult)> done) {
    cancel();
    m_done = std::move(done);
    m_portalOwner.clear();
    const quint64 serial = ++m_serial;

    if (!m_bus.isConnected()) {
        // Still answer from the event loop, never from inside pick().
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (serial == m_serial)
                    finish({SampleOutcome::unavailable, std::nullopt});
            },
            Qt::QueuedConnection);
        return;
    }

    const QString token = QStringLiteral("huewick%1_%2")
                              .arg(serial)
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Subscribe before calling: the portal may answer before its reply to the call reaches us.
    if (!subscribe(requestPath(m_bus.baseService(), token))) {
        // Without the subscription the portal's answer would never reach us: a pick that never
        // ends. The portal is not asked; it counts as no portal here (on X11 the loupe picks).
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (serial == m_serial)
                    finish({SampleOutcome::unavailable, std::nullopt});
            },
            Qt::QueuedConnection);
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshotInterface,
                                                       QStringLiteral("PickColor"));
    call << parentWindow << QVariantMap{{QStringLiteral("handle_token"), token}};
    m_call = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_callTimeoutMs), this);
    connect(m_call, &QDBusPendingCallWatcher::finished, this, &PortalColorPicker::onCallFinished);
}

void PortalColorPicker::cancel() {
    if (m_call) {
        m_call->disconnect(this);
        m_call->deleteLater();
        m_call = nullptr;
    }
    if (!m_requestPath.isEmpty() && m_done) {
        // Closing the request makes the portal take its dialog down; no answer is wanted.
        QDBusMessage close = QDBusMessage::createMethodCall(kPortalService, m_requestPath, kRequestInterface,
                                                            QStringLiteral("Close"));
        close.setAutoStartService(false);
        m_bus.send(close);
    }
    unsubscribe();
    m_done = nullptr;
}

bool PortalColorPicker::subscribe(const QString& path) {
    unsubscribe();
    m_requestPath = path;
    // Naming the portal's well-known name makes the bus, and Qt again, deliver only signals whose
    // sender owns that name; the path narrows it to this request.
    return m_bus.connect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

void PortalColorPicker::unsubscribe() {
    if (m_requestPath.isEmpty())
        return;
    m_bus.disconnect(kPortalService, m_requestPath, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    m_requestPath.clear();
}

void PortalColorPicker::onCallFinished(QDBusPendingCallWatcher* watcher) {
    if (watcher != m_call)
        return;
    m_call = nullptr;
    watcher->deleteLater();

    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
        // UnknownMethod (a frontend without a Screenshot backend), ServiceUnknown (no frontend),
        // NoReply (nothing answered in time) and every other error alike: no portal to pick with.
        finish({SampleOutcome::unavailable, std::nullopt});
        return;
    }
    m_portalOwner = reply.reply().service();
    const QString handle = reply.value().path();
    // Portals older than the handle_token option return a handle of their own choosing.
    if (!handle.isEmpty() && handle != m_requestPath && !subscribe(handle)) {
        // Its answer could not reach us: take its dialog down rather than leave a pick that
        // never ends, and count it as no portal here.
        std::function<void(SampleResult)> done = m_done; // cancel() drops it; finish() answers
        cancel();
        m_done = std::move(done);
        finish({SampleOutcome::unavailable, std::nullopt});
        return;
    }
    emit accepted();
}

void PortalColorPicker::onResponse(uint response, const QVariantMap& results, const QDBusMessage& message) {
    if (!m_done || message.path() != m_requestPath)
        return;
    // Once the portal has replied we know its unique name: nobody else may answer for it.
    if (!m_portalOwner.isEmpty() && message.service() != m_portalOwner)
        return;

    if (m_call) {
        m_call->disconnect(this);
        m_call->deleteLater();
        m_call = nullptr;
    }
    unsubscribe();
    switch (response) {
    case 0: {
        const std::optional<RGBAColor> color = colorOf(results);
        finish({color ? SampleOutcome::picked : SampleOutcome::cancelled, color});
        return;
    }
    case 1:
        finish({SampleOutcome::cancelled, std::nullopt});
        return;
    default:
        // 2: the portal failed, which on desktops without a colour picker is how it says "not here".
        finish({SampleOutcome::unavailable, std::nullopt});
        return;
    }
}

void PortalColorPicker::finish(SampleResult result) {
    unsubscribe();
    auto done = std::exchange(m_done, nullptr);
    if (done)
        done(std::move(result));
}

} // namespace huewick
