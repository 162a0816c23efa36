#pragma once

#include <thread>

namespace huewick {

// Reads the desktop's font configuration and its list of fonts (fontconfig's start-up) on a
// thread of its own, from when it is made until wait(). Made before QApplication, it runs while
// the main thread connects to the display and the session bus; Qt's font database, which needs
// it before the first text is laid out, then finds it read. That read is about a fifth of the
// work of a start, and it renders nothing: the fonts and their settings are fontconfig's, as
// when Qt reads them itself.
class FontConfigurationPreload {
  public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Returns once the configuration is read (at once after the first call).
    void wait();

  private:
    std::thread m_thread;
};

} // namespace huewick
