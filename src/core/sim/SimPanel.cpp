/*
 * Maps a mechanism code to the rows of input fields its settings panel shows. Each field carries a
 * label, a settings key of the form simcv<owner>_<key> and a width. The Fields helper fixes the
 * owner, so codes that share settings share keys. single_couple, chain and the two linked layouts
 * each build their rows in display order, and unknown codes give an empty layout.
 */
#include "core/sim/SimPanel.h"

#include <fmt/format.h>

namespace quorvex::sim {
namespace {

using Row = std::vector<PanelField>;

// Fields of one code's settings.
struct Fields {
    // This owner code goes into every key the helper makes; f{11}("k1 [cm/s]", "k1", 10) gives the
    // key simcv11_k1.
    int owner;
    PanelField operator()(std::string label, const std::string& key, int width) const {
        return {std::move(label), fmt::format("simcv{}_{}", owner, key), width};
    }
};

// Codes 10, 12, 14 show code 10's settings; 11 and 13 those of code 11.
PanelLayout single_couple(int code) {
    const bool kinetic = code == 11 || code == 13;
    // Base fields use the shared owner, while own keeps the code's extra rate fields apart, for
    // example code 12's kO under simcv12_kO.
    const Fields f{kinetic ? 11 : 10};
    const Fields own{code};
    PanelLayout p;
    p.rows.push_back({f("n1", "n1", 8), f("E1 [V]", "E1", 8)});
    if (kinetic) p.rows.push_back({f("k1 [cm/s]", "k1", 10), f("α1", "alpha1", 10)});
    p.rows.push_back({f("C_R1,0 [mol/dm³]", "CR1_00", 10), f("D_R1 [cm²/s]", "DR1", 10)});
    p.rows.push_back({f("C_O1,0 [mol/dm³]", "CO1_00", 10), f(kinetic ? "D_O1[cm²/s]" : "D_O1 [cm²/s]", "DO1", 10)});
    if (code == 12 || code == 13) p.rows.push_back({own("k_O [1/s]", "kO", 10)});
    if (code == 14) p.rows.push_back({own("k_cat [dm³/(mol・s)]", "kcat", 12), own("Sub0 [mol/dm³]", "Sub0", 10)});
    if (code == 10) p.x0_option_row = 4;
    return p;
}

// Rows of the bulk values of R1 and O1…O_N, one pair per row.
void bulk_rows(PanelLayout& p, const Fields& f, int oxidised, bool units) {
    p.rows.push_back(
        {f(units ? "CR1,0 [mol/dm³]" : "CR1,0", "CR1_00", 10), f(units ? "DR1 [cm²/s]" : "DR1", "DR1", 10)});
    // There is one row per oxidised species, so three give CO1…CO3 with DO1…DO3 below the R1 row.
    for (int i = 1; i <= oxidised; ++i)
        p.rows.push_back({f(fmt::format("CO{},0", i), fmt::format("CO{}_00", i), 10),
                          f(fmt::format("DO{}", i), fmt::format("DO{}", i), 10)});
}

// Codes 20 to 41: one row per electron transfer, then the bulk values.
PanelLayout chain(int code) {
    // The tens digit is the number of electron transfers, so code 31 gives three rows of n, E, k
    // and α.
    const int steps = code / 10;
    // Odd codes and code 24 carry a rate constant and α for each transfer.
    const bool kinetic = code % 2 == 1 || code == 24;
    const Fields f{code};
    // Example: code 31 has n width 6, k width 8 and α width 6, while code 20 has n width 8.
    const int n_width = steps == 2 ? 8 : (steps == 3 && !kinetic ? 8 : 6);
    const int k_width = steps == 4 ? 6 : 8;
    const int a_width = steps == 2 ? 8 : 6;
    PanelLayout p;
    for (int j = 1; j <= steps; ++j) {
        Row row{f(fmt::format("n{}", j), fmt::format("n{}", j), n_width),
                f(fmt::format("E{} [V]", j), fmt::format("E{}", j), 8)};
        if (kinetic) {
            // Only codes 21 and 31 put a unit on the first rate label.
            const bool unit = j == 1 && (code == 21 || code == 31);
            row.push_back(f(unit ? "k1 [cm/s]" : fmt::format("k{}", j), fmt::format("k{}", j), k_width));
            row.push_back(f(fmt::format("α{}", j), fmt::format("alpha{}", j), a_width));
        }
        p.rows.push_back(row);
    }
    if (steps == 4) {
        p.rows.push_back({f("CR1,0", "CR1_00", 10), f("DR1", "DR1", 10)});
        // Four transfers pack two oxidised species per row: O1 with O2, then O3 with O4.
        for (int i = 1; i <= 3; i += 2)
            p.rows.push_back({f(fmt::format("CO{},0", i), fmt::format("CO{}_00", i), 10),
                              f(fmt::format("DO{}", i), fmt::format("DO{}", i), 10),
                              f(fmt::format("CO{},0", i + 1), fmt::format("CO{}_00", i + 1), 10),
                              f(fmt::format("DO{}", i + 1), fmt::format("DO{}", i + 1), 10)});
    } else {
        // Units appear on the bulk labels only for codes 20 and 22.
        bulk_rows(p, f, steps, code == 20 || code == 22);
    }
    // Follow-up decay rates are added: kO1 for codes 22 to 24, plus kO2 for code 24.
    if (code == 22 || code == 23 || code == 24) {
        Row extra{f("kO1 [1/s]", "kO1", 10)};
        if (code == 24) extra.push_back(f("kO2 [1/s]", "kO2", 10));
        p.rows.push_back(extra);
    }
    return p;
}

PanelLayout linked_nernst() {
    const Fields f{50};
    PanelLayout p;
    // The main couple comes first, then its sub couple, then the two coupling rates, with two
    // fields per row.
    p.rows = {
        {f("[Main] n1", "n1", 6), f("E1 [V]", "E1", 8)},
        {f("CR1,0 [mol/dm³]", "CR1_00", 10), f("DR1 [cm²/s]", "DR1", 10)},
        {f("CO1,0", "CO1_00", 10), f("DO1", "DO1", 10)},
        {f("[Sub] n1a", "n1a", 6), f("E1a [V]", "E1a", 8)},
        {f("CR1a,0", "CR1a_00", 10), f("DR1a", "DR1a", 10)},
        {f("CO1a,0", "CO1a_00", 10), f("DO1a", "DO1a", 10)},
        {f("k_O1 [1/s]", "kO1", 10), f("k_R1a [1/s]", "kR1a", 10)},
    };
    return p;
}

PanelLayout linked_kinetic() {
    const Fields f{51};
    PanelLayout p;
    // These are code 50's fields plus a rate constant and α for each couple, packed four to a row
    // without units.
    p.rows = {
        {f("n1", "n1", 6), f("E1", "E1", 8), f("k1", "k1", 10), f("α1", "alpha1", 8)},
        {f("CR1,0", "CR1_00", 10), f("DR1", "DR1", 10), f("CO1,0", "CO1_00", 10), f("DO1", "DO1", 10)},
        {f("n1a", "n1a", 6), f("E1a", "E1a", 8), f("k1a", "k1a", 10), f("α1a", "alpha1a", 8)},
        {f("CR1a,0", "CR1a_00", 10), f("DR1a", "DR1a", 10), f("CO1a,0", "CO1a_00", 10), f("DO1a", "DO1a", 10)},
        {f("k_O1", "kO1", 10), f("k_R1a", "kR1a", 10)},
    };
    return p;
}

}  // namespace

PanelLayout panel_layout(int code) {
    switch (code) {
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
            return single_couple(code);
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 30:
        case 31:
        case 40:
        case 41:
            return chain(code);
        case 50:
            return linked_nernst();
        case 51:
            return linked_kinetic();
        default:
            return {};
    }
}

}  // namespace quorvex::sim
