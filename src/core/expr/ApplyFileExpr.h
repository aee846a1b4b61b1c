#pragma once
// The "適用" button of the Files tab's expression entries.

#include "core/app/AppContext.h"

namespace quorvex::expr {

// Stores the two entry texts, stripped, into the chosen file's expressions and redraws.
void _apply_file_expr(AppContext& ctx);

}  // namespace quorvex::expr
