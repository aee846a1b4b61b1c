/*
 * Turns finished runs into CSV text: a header row, then one formatted row per sample. The row
 * count is cut to the shortest column, so vectors of unequal length are not read past their ends.
 */
#include "core/sim/SimCsv.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/base/Csv.h"
#include "core/base/NumberFormat.h"

namespace quorvex::sim {

std::string voltammogram_csv(const Voltammogram& run) {
    CsvWriter out(',', "\r\n");
    out.write_row(std::array<std::string, 4>{"t/s", "E/V", "I/A", "I/μA"});
    const std::size_t n = std::min({run.E.size(), run.I.size(), run.IuA.size()});
    // Time is not stored per point but summed from 0 in steps of dt, so row i shows i additions of
    // dt.
    double t = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        out.write_row(std::array<std::string, 4>{format_general(t, 12), format_general(run.E[i], 12),
                                                 format_general(run.I[i], 12), format_general(run.IuA[i], 12)});
        t += run.dt;
    }
    return out.take();
}

std::string current_time_csv(const CaRunResult& run, char separator) {
    CsvWriter out(separator, "\r\n");
    out.write_row(std::array<std::string, 3>{"t[s]", "I[A]", "I[μA]"});
    const std::size_t n = std::min({run.t.size(), run.I.size(), run.IuA.size()});
    for (std::size_t i = 0; i < n; ++i)
        out.write_row(std::array<std::string, 3>{format_general(run.t[i], 9), format_general(run.I[i], 9),
                                                 format_general(run.IuA[i], 9)});
    return out.take();
}

char current_time_separator(std::string_view path) {
    // Names shorter than four characters cannot end in ".csv" and get a tab.
    if (path.size() < 4) return '\t';
    std::string tail(path.substr(path.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".csv" ? ',' : '\t';
}

}  // namespace quorvex::sim
