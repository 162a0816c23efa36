#pragma once

#include <cstdint>

namespace huewick {

// A small pseudo-random generator (SplitMix64) whose sequence is fixed by its seed on every
// platform and standard library, unlike the std distributions.
class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}

    // The next 64 random bits.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A double in [0, 1), from the top 53 bits.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t m_state;
};

} // namespace huewick
