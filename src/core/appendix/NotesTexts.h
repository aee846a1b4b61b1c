#pragma once
// The fixed texts of the Notes tab: usage tips with the version and licence notice, and the
// cheat sheet of ready-made axis labels and expression names.

#include <string>
#include <string_view>

namespace quorvex::appendix {

// Tips grouped under 【…】 headings, one per line starting with "・" (continuation lines start
// with an ideographic space), then the version line ("Quorvex  Version {version}") and where
// the licence texts are.
std::string notes_tips_text(std::string_view version);

// Sections of label examples, " quantity：label" per line (labels from kLabelCheatSheet), and
// the names expressions may use.
std::string notes_cheat_sheet_text();

}  // namespace quorvex::appendix
