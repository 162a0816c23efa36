#pragma once

#include "platform/trayhostprobing.h"

#include <QDBusConnection>
#include <QObject>

namespace huewick {

// The desktop's tray hosts: a StatusNotifierWatcher on the session bus that says a host has
// registered with it (IsStatusNotifierHostRegistered; the watcher alone shows nothing), or, on X11,
// an XEmbed tray that owns _NET_SYSTEM_TRAY_S<n> for our screen. These are the two Qt looks for.
class DesktopTrayHostProbe : public QObject, public TrayHostProbing {
    Q_OBJECT

  public:
    explicit DesktopTrayHostProbe(QObject* parent = nullptr);
    explicit DesktopTrayHostProbe(QDBusConnection bus, QObject* parent = nullptr);

    bool hostPresent() override;
    void onChange(std::function<void()> changed) override;

    bool statusNotifierHostPresent();
    static bool xembedTrayPresent();

  private slots:
    void notify();

  private:
    QDBusConnection m_bus;
    std::function<void()> m_changed;
};

} // namespace huewick
