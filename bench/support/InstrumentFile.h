#pragma once
// The 1,000,000-row file the whole-application benches read: time, potential, current and charge
// of a slow sweep with a little noise, as an instrument writes them (about 40 MB). Written once
// into the temporary folder and kept there for later runs.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quorvex::bench {

inline const std::string& instrument_file_1m() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "quorvex-bench-instrument-1m.csv";
        if (!std::filesystem::exists(p)) {
            std::ofstream out(p, std::ios::binary);
            out << "time,E,I,Q\n";
            std::mt19937_64 rng(7);
            std::normal_distribution<double> noise(0.0, 1e-7);
            char line[128];
            for (int i = 0; i < 1'000'000; ++i) {
                const double t = i * 1e-4;
                const int n = std::snprintf(line, sizeof line, "%.4f,%.6f,%.6e,%.5e\n", t, 0.5 * std::sin(t),
                                            1e-5 * std::cos(t) + noise(rng), 1e-6 * t);
                out.write(line, n);
            }
        }
        return p.string();
    }();
    return path;
}

}  // namespace quorvex::bench
