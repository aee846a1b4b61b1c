#pragma once
// The ready-made axis labels of the Notes tab, which users copy into their graphs: plain
// and math-text spellings of the quantities electrochemists plot most.

#include <array>
#include <string_view>

namespace quorvex::appendix {

inline constexpr std::array<std::string_view, 31> kLabelCheatSheet = {
    "Wavelength/nm",
    "Absorbance",
    "Transmittance",
    "$t$/s",
    "$E$/V",
    "$E$/V vs. Ag/AgCl",
    "$E$/V vs. Ag$^{+}$/Ag",
    "$E$/V vs. Fc$^{+}$/Fc",
    "$E$ vs. $E$°' (Fc$^{+}$/Fc) / V",
    "$I$/A",
    "$I$/mA",
    "$I$/μA",
    "$T$/K",
    "$λ$/nm",
    "$ε$/dm$^3$ mol$^{-1}$ cm$^{-1}$",
    "Wavenumber/cm$^{-1}$",
    "$t\\mathrm{/s}$",
    "$E\\mathrm{/V}$",
    "$E\\mathrm{/V}\\ \\mathrm{vs.}\\ \\mathrm{Ag/AgCl}$",
    "$E\\mathrm{/V}\\ \\mathrm{vs.}\\ \\mathrm{Ag}^{+}\\mathrm{/Ag}$",
    "$E\\mathrm{/V}\\ \\mathrm{vs.}\\ \\mathrm{Fc}^{+}\\mathrm{/Fc}$",
    "$E_ \\mathrm{vs.}\\ E°' (\\mathrm{Fc}^{+}/\\mathrm{Fc})\\ /\\ \\mathrm{V}$",
    "$I\\mathrm{/A}$",
    "$I\\mathrm{/mA}$",
    "$I\\mathrm{/\\mu}\\mathrm{A}$",
    "$T\\mathrm{/K}$",
    "$\\lambda\\mathrm{/nm}$",
    "$\\epsilon\\mathrm{/dm}^3\\ \\mathrm{mol}^{-1}\\ \\mathrm{cm}^{-1}$",
    "$\\mathrm{Wavenumber/cm}^{-1}$",
    "$\\mathrm{CD/mdeg}$",
    "$\\Delta\\epsilon\\mathrm{/dm}^3\\ \\mathrm{mol}^{-1}\\ \\mathrm{cm}^{-1}$",
};

}  // namespace quorvex::appendix
