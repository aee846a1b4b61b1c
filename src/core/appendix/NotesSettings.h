#pragma once
// The Notes tab's one setting: the user's memo, saved with project files. The tips and the
// cheat sheet are fixed texts, not settings.

#include <string>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::appendix {

struct NotesSettings {
    // The memo area's whole text without the final line break the area keeps.
    Var<std::string> user_memo_var{""};
};

inline constexpr SettingField<NotesSettings> kNotesSettingsTable[] = {
    {"user_memo", &NotesSettings::user_memo_var},
};

}  // namespace quorvex::appendix
