#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace huewick::testing {

// The rows of a text fixture under tests/data: every line but blank ones and comments, which start
// with "# " (rows may start with "#", as hex colours do). Empty when the file cannot be read, so a
// test asserts that it got rows.
inline std::vector<std::string> fixtureRows(const std::string& pathInTestData) {
    std::ifstream file(std::string(HUEWICK_TEST_DATA) + "/" + pathInTestData);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line.rfind("# ", 0) != 0)
            rows.push_back(line);
    return rows;
}

} // namespace huewick::testing
