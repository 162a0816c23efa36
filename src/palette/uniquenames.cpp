/*
 * Keeps names distinct by checking each candidate against the set already given out.
 */
#include "palette/uniquenames.h"

namespace huewick {

std::string UniqueNames::add(const std::string& name) {
    std::string base = name.empty() ? std::string("Color") : name;
    if (m_taken.insert(base).second)
        return base;
    // A reference, so that the next call for this base resumes after the number used.
    long long& n = m_nextNumber[base];
    for (n = n < 2 ? 2 : n;; ++n) {
        std::string candidate = base + " " + std::to_string(n);
        if (m_taken.insert(candidate).second) {
            ++n;
            return candidate;
        }
    }
}

} // namespace huewick
