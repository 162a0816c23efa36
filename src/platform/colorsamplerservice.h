#pragma once

#include "model/screencolorsampling.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>

namespace huewick {

class PortalColorPicker;
class ScreenLoupe;

// The screen sampler the app gives the model. Tries, in this order: the desktop portal's colour
// picker; on an X server that shows the screen (not XWayland), when there is no portal that picks
// colours, our own ScreenLoupe; otherwise it answers `unavailable`. `done` is called exactly once per
// sample(), from the event loop on the main thread, never from inside sample() - also when the service is
// destroyed mid-pick (then with `cancelled`), and when a second sample() replaces a running one (the first
// gets `cancelled`).
class ColorSamplerService : public QObject, public ScreenColorSampling {
    Q_OBJECT

  public:
    explicit ColorSamplerService(QObject* parent = nullptr);
    // The portal is looked for on `bus` instead of the session bus.
    explicit ColorSamplerService(const QDBusConnection& bus, QObject* parent = nullptr);
    ~ColorSamplerService() override;

    void sample(std::function<void(SampleResult)> done) override;

    // How long the portal's PickColor call may go unanswered before the fallback is used.
    void setPortalCallTimeout(int milliseconds);

    // How long askSamplingAvailable waits for the portal's answer.
    static constexpr int kAvailabilityTimeoutMs = 3000;

    // Asks whether this desktop can sample the screen at all: where our own loupe can read the
    // screen always, elsewhere when the desktop portal on `bus` offers a colour picker (Screenshot,
    // version 2 or later). Returns at once; `answer` is called once, from the event loop, within
    // `timeoutMs` (no answer in time is a no).
    static void askSamplingAvailable(std::function<void(bool)> answer,
                                     const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                     int timeoutMs = kAvailabilityTimeoutMs);

    // Whether our own loupe can read the screen: on an X server that is not XWayland. XWayland's
    // frame buffer holds only its own windows, so a grab of it is black where the Wayland desktop
    // shows everything else. Asked of the X server once per process.
    static bool loupeCanReadScreen();

    // The portal's parent_window: "x11:<hex id>" of the focused window on X11, else empty.
    static QString parentWindowIdentifier();

  signals:
    // The running sample's picker is in front of the user: our loupe has painted its first frame,
    // or the portal took the call (its picker is the desktop's). At most once per sample(), and
    // never after its `done`; a sample that ends before either comes gets none.
    void pickerShown();

  private:
    void onPortalFinished(quint64 serial, SampleResult result);
    void notePickerShown(quint64 serial);
    void deliver(SampleResult result);

    PortalColorPicker* m_portal;
    ScreenLoupe* m_loupe;
    std::function<void(SampleResult)> m_done;
    quint64 m_serial = 0;
    quint64 m_shownSerial = 0; // the last sample whose picker was reported shown
};

} // namespace huewick
