#pragma once
// Helpers of the Gaussian 16 parser tests: fixtures and tables as comparable lines.

#include <string>
#include <vector>

#include "core/appendix/G16Extract.h"

namespace quorvex::appendix::testing {

inline std::string fixture_path(const std::string& name) {
    return std::string(QUORVEX_TEST_DATA) + "/appendix/" + name;
}

inline std::string fixture(const std::string& name) {
    return g16_read_text(fixture_path(name), "utf-8");
}

// Each row as its cells joined by ",".
inline std::vector<std::string> lines(const G16Table& t) {
    std::vector<std::string> out;
    for (const auto& row : t.rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) line += ',';
            line += cell_text(row[i]);
        }
        out.push_back(line);
    }
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace quorvex::appendix::testing
