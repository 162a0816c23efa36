// Preloaded into a Qt program (LD_PRELOAD) by scripts/measure-startup.sh. When the first window
// has painted and its backing store hands the frame to the X server, it writes the time since
// FIRSTPAINT_START_NS (CLOCK_REALTIME nanoseconds, set by the caller just before exec) to
// standard error as "firstpaint <milliseconds>", and with FIRSTPAINT_QUIT=1 it ends the program
// there, so that a profiler counts exactly the work of a start. With FIRSTPAINT_CLASS set (a Qt
// class name with its namespace, e.g. huewick::LoupeOverlay) only a widget of that class counts,
// so that a window painted before it (a tray icon, a panel) is passed over.
//
// The moment is taken where Qt's X11 backing store sends the painted pixels to the window (a
// MIT-SHM image, or a copy from the pixmap it drew into; both requests are wrapped here), so work a program
// queues for after its first frame is not counted, whatever order its queued calls run in. On a display
// without either request (not X11) the probe falls back to the first queued call after the first widget's
// paint.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> painted{false};
std::atomic<bool> reported{false};

void report() {
    if (reported.exchange(true))
        return;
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

// The real function, from the library that holds it: Qt loads the X11 libraries with its
// platform plugin, outside the global scope that RTLD_NEXT searches.
template <typename Function> Function next(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (!symbol) {
        std::fprintf(stderr, "firstpaint probe: no %s in %s\n", name, library);
        std::_Exit(70);
    }
    return reinterpret_cast<Function>(symbol);
}

void flushAndReport(xcb_connection_t* c) {
    static const auto flush = next<int (*)(xcb_connection_t*)>("libxcb.so.1", "xcb_flush");
    flush(c);
    report();
}

class FirstPaintFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        static const char* const only = std::getenv("FIRSTPAINT_CLASS");
        if (!painted && event->type() == QEvent::Paint && qobject_cast<QWidget*>(watched) &&
            (!only || !*only || watched->inherits(only))) {
            // The first widget painted: its window's first frame is being drawn.
            painted = true;
            QTimer::singleShot(0, this, [] { report(); });
        }
        return false;
    }
};

void installFirstPaintFilter() {
    QCoreApplication::instance()->installEventFilter(new FirstPaintFilter(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintFilter)

// The backing store's flush: the frame's pixels go to the server (then the program ends, with
// FIRSTPAINT_QUIT=1, once they are sent).
// Declared here as libxcb-shm declares it (its header is not needed for the wrapper).
using xcb_shm_seg_t = uint32_t;
extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable,
                                               xcb_gcontext_t gc, uint16_t total_width, uint16_t total_height,
                                               uint16_t src_x, uint16_t src_y, uint16_t src_width,
                                               uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                               uint8_t depth, uint8_t format, uint8_t send_event,
                                               xcb_shm_seg_t shmseg, uint32_t offset) {
    using Real = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                       uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t,
                                       uint8_t, uint8_t, xcb_shm_seg_t, uint32_t);
    static const auto real = next<Real>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie =
        real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y,
             depth, format, send_event, shmseg, offset);
    if (painted)
        flushAndReport(c);
    return cookie;
}

extern "C" xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src_drawable,
                                           xcb_drawable_t dst_drawable, xcb_gcontext_t gc, int16_t src_x,
                                           int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                                           uint16_t height) {
    static const auto real = next<decltype(&xcb_copy_area)>("libxcb.so.1", "xcb_copy_area");
    const xcb_void_cookie_t cookie =
        real(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
    if (painted)
        flushAndReport(c);
    return cookie;
}
