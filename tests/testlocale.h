#pragma once
// A German locale for the duration of a test: its decimal comma is where a number written through
// the C library's locale ("17,4") differs from one written the same in every locale ("17.4").

#include <clocale>
#include <string>

namespace huewick::test {

// The locale the tests that care use; scripts/install-deps generates it.
inline constexpr const char* kGermanLocale = "de_DE.UTF-8";

class GermanNumbers {
  public:
    // setlocale is not thread safe: a test makes this before it starts anything that runs beside it.
    GermanNumbers() : m_previous(std::setlocale(LC_ALL, nullptr)) {  // NOLINT(concurrency-mt-unsafe)
        m_active = std::setlocale(LC_ALL, kGermanLocale) != nullptr; // NOLINT(concurrency-mt-unsafe)
    }
    ~GermanNumbers() { std::setlocale(LC_ALL, m_previous.c_str()); } // NOLINT(concurrency-mt-unsafe)
    GermanNumbers(const GermanNumbers&) = delete;
    GermanNumbers& operator=(const GermanNumbers&) = delete;

    // Whether the locale is installed and now in force.
    bool active() const { return m_active; }

  private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace huewick::test
