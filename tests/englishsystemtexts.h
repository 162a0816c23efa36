#pragma once
// For a test that compares a system error text ("Not a directory"): the C library's messages in
// English while it lives. Qt sets the C library's locale from the environment, so in a German
// session strerror says "Ist kein Verzeichnis"; what such a test checks is that the system's text
// is passed on with the path, in whatever language the system speaks.

#include <clocale>
#include <string>

namespace huewick::test {

class EnglishSystemTexts {
  public:
    // setlocale is not thread safe: a test makes this before it starts anything that runs beside it.
    EnglishSystemTexts() {
        const char* current = std::setlocale(LC_MESSAGES, nullptr); // NOLINT(concurrency-mt-unsafe)
        m_previous = current ? current : "C";
        // "C", not "C.UTF-8": only in the "C" locale does gettext ignore LANGUAGE, which otherwise
        // wins over LC_MESSAGES. The texts are ASCII.
        std::setlocale(LC_MESSAGES, "C"); // NOLINT(concurrency-mt-unsafe)
    }
    ~EnglishSystemTexts() {
        std::setlocale(LC_MESSAGES, m_previous.c_str()); // NOLINT(concurrency-mt-unsafe)
    }
    EnglishSystemTexts(const EnglishSystemTexts&) = delete;
    EnglishSystemTexts& operator=(const EnglishSystemTexts&) = delete;

  private:
    std::string m_previous;
};

} // namespace huewick::test
