#pragma once
// Observable state of the Analysis tab that is no setting: the list box rows and selection,
// what the column pickers offer, and the preview text. Widgets bind to these;
// AnalysisController edits them.

#include <string>
#include <vector>

#include "core/base/Var.h"

namespace quorvex::analysis {

struct AnalysisPanel {
    // One label per record of the analysis list, same order; the list box's selected row (-1: none).
    Var<std::vector<std::string>> an_file_names_var{};
    Var<int> an_list_choice_var{-1};
    // Headers of the current record, offered by the X and Y pickers.
    Var<std::vector<std::string>> an_columns_var{};
    // Titles of every record for the file-A and file-B pickers, and the columns each offers.
    Var<std::vector<std::string>> an_cross_titles_var{};
    Var<std::vector<std::string>> an_cross_columnsA_var{};
    Var<std::vector<std::string>> an_cross_columnsB_var{};
    // The preview area (`txt_an_preview`): at most the listed rows of the result.
    Var<std::string> an_preview_text_var{};
};

}  // namespace quorvex::analysis
