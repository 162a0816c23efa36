#pragma once

#include "model/globalshortcutbinding.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>

namespace huewick {

// The Sample shortcut through the desktop portal (org.freedesktop.portal.GlobalShortcuts): a
// session with one shortcut, "sample", that the desktop binds, perhaps after asking the user, and
// whose presses it signals. Asynchronous: bind() answers "waiting" at once and the desktop's
// answer comes through `stateChanged`, with the trigger as the desktop describes it. Only
// answers and presses sent by the portal itself are taken; every wait is bounded.
class PortalGlobalShortcuts : public QObject, public GlobalShortcutBinding {
    Q_OBJECT

  public:
    static constexpr int kDefaultCallTimeoutMs = 5000;
    // The desktop may ask the user before it binds: a dialog is given this long.
    static constexpr int kDefaultAnswerTimeoutMs = 120000;

    explicit PortalGlobalShortcuts(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   QObject* parent = nullptr);
    ~PortalGlobalShortcuts() override;

    void setTimeouts(int callMs, int answerMs) {
        m_callTimeoutMs = callMs;
        m_answerTimeoutMs = answerMs;
    }

    State bind(const QString& shortcut) override;

    // Qt's portable form of a shortcut ("Ctrl+Alt+C") in the portal's ("CTRL+ALT+c"); empty when
    // it has none.
    static QString portalTrigger(const QString& shortcut);

    // Asks, without waiting, whether the session bus's portal offers global shortcuts; `done`
    // runs once from the event loop (false on an error or no answer in time).
    static void probe(const QDBusConnection& bus, std::function<void(bool)> done,
                      int timeoutMs = kDefaultCallTimeoutMs);

  private slots:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);

  private:
    enum class Step { none, creating, binding, bound };

    void request(const QString& method, const QList<QVariant>& arguments, const QString& token);
    [[nodiscard]] bool subscribe(const QString& path);
    void unsubscribe();
    void closeSession();
    void fail(const QString& message);
    void answer(const State& state);
    void bindInSession();

    QDBusConnection m_bus;
    int m_callTimeoutMs = kDefaultCallTimeoutMs;
    int m_answerTimeoutMs = kDefaultAnswerTimeoutMs;
    QString m_shortcut; // what the last bind() asked for
    Step m_step = Step::none;
    QString m_requestPath; // the request we wait on; empty when none
    QString m_session;     // the session's object path; empty when none
    QString m_portalOwner; // the portal's unique name, from its first reply
    quint64 m_serial = 0;
    QTimer m_answerTimer;
};

} // namespace huewick
