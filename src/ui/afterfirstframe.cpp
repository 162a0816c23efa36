#include "ui/afterfirstframe.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace huewick::ui {

namespace {

class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(QWidget* window, std::function<void()> action, int fallbackMilliseconds)
        : QObject(window), m_action(std::move(action)), m_fallbackMilliseconds(fallbackMilliseconds) {
        window->installEventFilter(this);
        if (window->isVisible())
            startFallback();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A top-level widget paints and flushes its frame while it handles UpdateRequest; the
        // queued action runs once that is done. An UpdateRequest that comes before the window is
        // exposed paints nothing, so it does not count.
        const QWindow* handle = static_cast<QWidget*>(watched)->windowHandle();
        if (event->type() == QEvent::UpdateRequest && handle && handle->isExposed())
            QTimer::singleShot(0, this, [this] { run(); });
        // The wait for a frame counts from when the window is shown, not from when it was made:
        // building a large window (or a slow machine) must not pass for a frame that never comes.
        if (event->type() == QEvent::Show)
            startFallback();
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

    std::function<void()> m_action;
    int m_fallbackMilliseconds;
    bool m_fallbackStarted = false;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> action, int fallbackMilliseconds) {
    new FirstFrameWatch(window, std::move(action), fallbackMilliseconds);
}

} // namespace huewick::ui
