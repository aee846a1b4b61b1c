#pragma once
// Automatic colours: the ten-colour category palette, by position.

#include <array>
#include <string>

namespace quorvex::plot {

inline constexpr std::array<const char*, 10> kCategoryPalette = {
    "#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf",
};

// Colour of palette entry n modulo 10 (negative n count from the end, as an index would).
inline std::string get_auto_color_for_index(long n) {
    const long k = ((n % 10) + 10) % 10;
    return kCategoryPalette[static_cast<std::size_t>(k)];
}

}  // namespace quorvex::plot
