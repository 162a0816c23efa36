// Preloaded into a Qt program (LD_PRELOAD) by scripts/measure-startup.sh. When the first window
// has painted and its backing store has been flushed, it writes the time since
// FIRSTPAINT_START_NS (CLOCK_REALTIME nanoseconds, set by the caller just before exec) to
// standard error as "firstpaint <milliseconds>", and with FIRSTPAINT_QUIT=1 it ends the program
// there, so that a profiler counts exactly the work of a start. With FIRSTPAINT_CLASS set (a Qt
// class name with its namespace, e.g. huewick::LoupeOverlay) only a widget of that class counts,
// so that a window painted before it (a tray icon, a panel) is passed over.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaintFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && event->type() == QEvent::Paint) {
            // The first widget painted: its window's first frame is being drawn.
            if (qobject_cast<QWidget*>(watched) && (!m_class || !*m_class || watched->inherits(m_class))) {
                m_done = true;
                // Queued: runs once this paint and its flush to the screen are done.
                QTimer::singleShot(0, this, &FirstPaintFilter::report);
            }
        }
        return false;
    }

  private:
    void report() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const char* start = std::getenv("FIRSTPAINT_START_NS");
        if (start) {
            const double ns = double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::strtod(start, nullptr);
            std::fprintf(stderr, "firstpaint %.1f\n", ns / 1e6);
            std::fflush(stderr);
        }
        const char* quit = std::getenv("FIRSTPAINT_QUIT");
        if (quit && quit[0] == '1')
            std::_Exit(0);
    }

    const char* m_class = std::getenv("FIRSTPAINT_CLASS");
    bool m_done = false;
};

void installFirstPaintFilter() {
    QCoreApplication::instance()->installEventFilter(new FirstPaintFilter(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintFilter)
