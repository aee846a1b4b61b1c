#pragma once
// Operations of the Appendix tab: the molecular-weight calculator and the Gaussian 16
// extraction frame, with every dialog and status text, so that they run without widgets.

#include <functional>
#include <string>
#include <string_view>

#include "core/app/AppContext.h"
#include "core/app/Hooks.h"
#include "core/appendix/G16Extract.h"
#include "core/appendix/G16MoDiagram.h"

namespace quorvex::appendix {

// The outside program whose outputs the frame reads; its texts are built on this name.
inline constexpr std::string_view kG16Program = "Gaussian 16";
// The frame's caption and the title of its dialogs.
std::string g16_frame_caption();
std::string g16_short_title();

// What a preview puts into the text area and the status line.
struct G16Preview {
    std::string text;
    std::size_t shown = 0, total = 0;
};

// The preview of a table: "表（CSV相当）" lists the rows as plain comma-joined lines, any other
// view the terminal-style text. `limit` applies unless `show_all`.
G16Preview g16_preview(const G16Extraction& extraction, std::string_view type, std::string_view view, std::size_t limit,
                       bool show_all);

// The preview limit setting as a row count: 0 counts as 800, at least 1; throws Error when
// the text is not an integer.
std::size_t g16_preview_limit(std::string_view text);

class AppendixController {
public:
    explicit AppendixController(AppContext& ctx) : ctx_(ctx) {}

    // Molecular-weight calculator.
    void _ap_calc_mw_run();
    void _ap_clear_result();
    void _ap_copy_result();

    // Gaussian 16 frame.
    void _ap_g16_open_files();
    void _ap_g16_preview();
    void _ap_g16_save();
    void _ap_g16_save_si_text();
    void _ap_g16_save_si_csv();
    void _ap_g16_send_to_analysis();
    void _ap_g16_plot_mo();

    // The preview text area's content; it stays until the next preview.
    Var<std::string> preview_text{""};
    // How an extraction runs. The window replaces it with one that reads large files off the
    // UI thread while showing progress; it must return or throw like g16_extract_with_counts.
    std::function<G16Extraction(const G16Request&, bool with_counts)> run_extraction = g16_extract_with_counts;
    // Shows the MO level diagram in a window of its own (filled by the plot layer).
    Hook<void(const MoDiagram&)> show_mo_diagram;

private:
    AppendixSettings& settings() { return ctx_.state.appendix; }
    std::string type() const;
    G16Extraction extract(bool with_counts);
    // The first selected file's base name without its extension.
    std::string first_base() const;
    // Writes text in the chosen encoding; throws Error with the reason.
    void write_encoded(const std::string& path, std::string_view text);
    // True when the type is TD-DFT; otherwise the information dialog under `title`.
    bool td_only(const std::string& title);

    AppContext& ctx_;
};

}  // namespace quorvex::appendix
