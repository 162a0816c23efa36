#include "ui/shell/afterfirstframe.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace huewick::ui {

namespace {

class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(QWidget* window, std::function<void()> action, int fallbackMilliseconds)
        : QObject(window), m_window(window), m_action(std::move(action)),
          m_fallbackMilliseconds(fallbackMilliseconds) {
        window->installEventFilter(this);
        if (window->isVisible()) {
            startFallback();
            m_handle = window->windowHandle();
            if (m_handle)
                m_handle->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window paints its first frame and flushes it to the screen as it handles its
        // exposure (Qt paints the exposed region at once), or, on some platforms, an UpdateRequest
        // once it is exposed; the queued action runs once that is done. The exposure comes to the
        // window's QWindow, which exists once the widget is shown.
        if (watched == m_window && event->type() == QEvent::Show) {
            startFallback();
            if (QWindow* handle = m_window->windowHandle(); handle && handle != m_handle) {
                m_handle = handle;
                handle->installEventFilter(this);
            }
        }
        const bool exposed = m_handle && m_handle->isExposed();
        if ((watched == m_handle && event->type() == QEvent::Expose && exposed) ||
            (watched == m_window && event->type() == QEvent::UpdateRequest && exposed) ||
            (watched == m_window && event->type() == QEvent::Paint))
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

  private:
    void startFallback() {
        if (!m_fallbackStarted)
            QTimer::singleShot(m_fallbackMilliseconds, this, [this] { run(); });
        m_fallbackStarted = true;
    }

    void run() {
        if (!m_action)
            return;
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    QWidget* m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_action;
    int m_fallbackMilliseconds;
    bool m_fallbackStarted = false;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> action, int fallbackMilliseconds) {
    new FirstFrameWatch(window, std::move(action), fallbackMilliseconds);
}

} // namespace huewick::ui
