#pragma once

#include "model/screencolorsampling.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QDBusPendingCallWatcher;

namespace huewick {

// Asks the desktop portal (org.freedesktop.portal.Screenshot.PickColor) for one colour picked by
// the user. Asynchronous: `pick` returns at once and `done` is called later, once, from the event
// loop, with `picked` and the colour, `cancelled` (the user cancelled, or the answer held no usable
// colour), or `unavailable`: no portal here (no such service or interface, a failure response, an
// error reply, or no reply to the call in time). Only a Response sent by the portal itself on the
// request object of this pick is taken.
class PortalColorPicker : public QObject {
    Q_OBJECT

  public:
    static constexpr int kDefaultCallTimeoutMs = 5000;

    explicit PortalColorPicker(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);
    ~PortalColorPicker() override;

    // How long the PickColor call itself may go unanswered; the pick that follows has no limit.
    void setCallTimeout(int milliseconds) { m_callTimeoutMs = milliseconds; }

    // Starts a pick with `parentWindow` ("x11:<hex id>", or empty). A pick still running is
    // abandoned first, without its `done` being called.
    void pick(const QString& parentWindow, std::function<void(SampleResult)> done);

    // Abandons the running pick: asks the portal to close its dialog; `done` is not called.
    void cancel();

    bool isPicking() const { return static_cast<bool>(m_done); }

    // The request object path a pick with `token` gets from the portal on a connection whose
    // unique name is `uniqueName`.
    static QString requestPath(const QString& uniqueName, const QString& token);

  signals:
    // The portal took the running pick's PickColor call (its reply came without an error): the
    // desktop's own picker is in front of the user now.
    void accepted();

  private slots:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);

  private:
    void onCallFinished(QDBusPendingCallWatcher* watcher);
    // Listens for the portal's answer on the request object at `path`; false when the bus takes
    // no such subscription (then no answer could ever arrive).
    [[nodiscard]] bool subscribe(const QString& path);
    void unsubscribe();
    void finish(SampleResult result);

    QDBusConnection m_bus;
    int m_callTimeoutMs = kDefaultCallTimeoutMs;
    std::function<void(SampleResult)> m_done;
    QString m_requestPath; // the request object we listen on; empty when not subscribed
    QString m_portalOwner; // the portal's unique name, from its reply; empty until then
    QDBusPendingCallWatcher* m_call = nullptr;
    quint64 m_serial = 0;
};

} // namespace huewick
