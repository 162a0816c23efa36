#include "ui/afterfirstframe.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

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
    bool eventFilter(QObject*, QEvent* event) override {
        // The window paints its frame (on an UpdateRequest, or when it is exposed) and flushes
        // it to the screen before the event that painted it returns; the queued action runs once
        // that is done.
        if (event->type() == QEvent::Paint)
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
