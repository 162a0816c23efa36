#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace huewick {

// Names made unique as the installed colour list makes its keys: an empty name is "Color", and a
// name already given is followed by the first of " 2", " 3", … that gives a name not yet given
// ("Blue", "Blue", "Blue 2" become "Blue", "Blue 2", "Blue 2 2"). For the palette files whose
// entries are found by name (GIMP palettes, Adobe Swatch Exchange).
class UniqueNames {
  public:
    // The name as it is to be written, now taken.
    std::string add(const std::string& name);

  private:
    std::unordered_set<std::string> m_taken;
    // Per base name: the first number not yet tried, so that one name many times over stays linear.
    std::unordered_map<std::string, long long> m_nextNumber;
};

} // namespace huewick
