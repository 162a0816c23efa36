/*
 * Runs FcInit on its own thread and joins it at most once.
 */
#include "platform/fontconfigpreload.h"

#include <fontconfig/fontconfig.h>

namespace huewick {

FontConfigurationPreload::FontConfigurationPreload() : m_thread([] { FcInit(); }) {}

FontConfigurationPreload::~FontConfigurationPreload() {
    // A std::thread destroyed while still joinable ends the program.
    wait();
}

void FontConfigurationPreload::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace huewick
