#pragma once
// The texts the Gaussian 16 frame makes from an extraction table: the terminal-style
// listing of each type, the supporting-information text and CSV of excited states, and the
// suggested output file names.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/appendix/G16Parsers.h"

namespace quorvex::appendix {

// The counts of a file by its base name (the MO listing's header and occupied counts).
using G16CountsLookup = std::function<G16Counts(std::string_view fname)>;

// Lines joined by "\n" without a final one; files in ascending order of their base names.
std::string _ap_g16_format_cli_preview(std::string_view type, const G16Table& table, const G16CountsLookup& counts);

// The excited states per file with their contributions, for a supporting-information text.
std::string _ap_g16_format_td_si_text(const G16Table& table);

// The supporting-information CSV of an excited-state table (comma, minimal quoting, CR LF):
// a line per state with its label, then a line per contribution with the orbitals named
// relative to the HOMO and LUMO of `counts` (na; nb for the beta orbitals of an unrestricted
// output) and the coefficient.
std::string g16_si_csv(const G16Table& table, const std::map<long long, std::string>& labels, const G16Counts& counts);

// "...（{k} 行を省略）": the line that stands for rows or lines left out of a preview.
std::string g16_omission_line(std::size_t omitted);
// A row's cells as plain text joined by "," (no quoting), as the table preview shows it.
std::string g16_table_line(const std::vector<G16Cell>& row);

// "{base}_td_output.csv", "{base}_mo_levels.csv", ...; `for_si_text` gives the .txt name.
std::string _ap_g16_suggest_initialfile(std::string_view type, std::string_view base, bool for_si_text);

}  // namespace quorvex::appendix
