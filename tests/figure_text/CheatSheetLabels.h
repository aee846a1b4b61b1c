#pragma once

#include <QStringList>

namespace quorvex::testing {

// The ready-made axis labels users copy from the Notes tab: each must lay out as intended.
inline QStringList cheat_sheet_labels() {
    return {
        QStringLiteral("Wavelength/nm"),
        QStringLiteral("Absorbance"),
        QStringLiteral("Transmittance"),
        QStringLiteral("$t$/s"),
        QStringLiteral("$E$/V"),
        QStringLiteral("$E$/V vs. Ag/AgCl"),
        QStringLiteral("$E$/V vs. Ag$^{+}$/Ag"),
        QStringLiteral("$E$/V vs. Fc$^{+}$/Fc"),
        QStringLiteral("$E$ vs. $E$°' (Fc$^{+}$/Fc) / V"),
        QStringLiteral("$I$/A"),
        QStringLiteral("$I$/mA"),
        QStringLiteral("$I$/μA"),
        QStringLiteral("$T$/K"),
        QStringLiteral("$λ$/nm"),
        QStringLiteral("$ε$/dm$^3$ mol$^{-1}$ cm$^{-1}$"),
        QStringLiteral("Wavenumber/cm$^{-1}$"),
        QStringLiteral("$t\\mathrm{/s}$"),
        QStringLiteral("$E\\mathrm{/V}$"),
        QStringLiteral("$E\\mathrm{/V}\\ \\mathrm{vs.}\\ \\mathrm{Ag/AgCl}$"),
        QStringLiteral("$E\\mathrm{/V}\\ \\mathrm{vs.}\\ \\mathrm{Ag}^{+}\\mathrm{/Ag}$"),
        QStringLiteral("$E\\mathrm{/V}\\ \\mathrm{vs.}\\ \\mathrm{Fc}^{+}\\mathrm{/Fc}$"),
        QStringLiteral(
            "$E_ \\mathrm{vs.}\\ E°' (\\mathrm{Fc}^{+}/\\mathrm{Fc})\\ /\\ \\mathrm{V}$"),
        QStringLiteral("$I\\mathrm{/A}$"),
        QStringLiteral("$I\\mathrm{/mA}$"),
        QStringLiteral("$I\\mathrm{/\\mu}\\mathrm{A}$"),
        QStringLiteral("$T\\mathrm{/K}$"),
        QStringLiteral("$\\lambda\\mathrm{/nm}$"),
        QStringLiteral("$\\epsilon\\mathrm{/dm}^3\\ \\mathrm{mol}^{-1}\\ \\mathrm{cm}^{-1}$"),
        QStringLiteral("$\\mathrm{Wavenumber/cm}^{-1}$"),
        QStringLiteral("$\\mathrm{CD/mdeg}$"),
        QStringLiteral(
            "$\\Delta\\epsilon\\mathrm{/dm}^3\\ \\mathrm{mol}^{-1}\\ \\mathrm{cm}^{-1}$"),
    };
}

}  // namespace quorvex::testing
