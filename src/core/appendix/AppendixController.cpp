/*
 * Backs the appendix tab: a molecular-weight run with result clearing and copying, and extraction
 * from selected output files (.log / .out) with preview, saving and hand-off to the analysis tab
 * and an MO diagram. Each action reads its choices from settings(), runs the extraction through
 * extract, and reports through ctx_.ui, so failures become error dialogs inside the action.
 * g16_preview_limit and g16_preview turn the user's limit text and an extraction into preview text
 * with shown and total line counts. The TD-only actions check the extraction type before any work,
 * and a cancelled file dialog ends an action without a message.
 */
#include "core/appendix/AppendixController.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <map>

#include "core/appendix/G16Format.h"
#include "core/appendix/MolecularWeight.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Log.h"
#include "core/base/TextCodec.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix {
namespace {

// The view name that selects the CSV-like table preview; any other view gives the formatted text
// of the extraction type.
constexpr std::string_view kTableView = "表（CSV相当）";
// The limit used when the user enters 0.
constexpr std::size_t kDefaultLimit = 800;

// Returns the value trimmed of surrounding blanks, or the fallback when nothing is left, so a
// blank setting counts as unset.
std::string or_default(const std::string& value, const char* fallback) {
    const std::string_view v = unicode::trim(value);
    return v.empty() ? std::string(fallback) : std::string(v);
}

// The text's lines as the preview counts them ("a\nb" has two; an empty text none).
std::vector<std::string_view> split_lines(std::string_view text) {
    // A trailing newline yields an empty last line: "a\n" gives "a" and "", two lines, and the
    // preview counts both.
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    for (std::size_t start = 0;;) {
        const std::size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) return out;
        start = nl + 1;
    }
}

bool ends_with_tsv(std::string_view path) {
    if (path.size() < 4) return false;
    // Only the last four characters are lowered, so ".TSV" and ".Tsv" match as well; paths shorter
    // than four characters never do.
    std::string tail(path.substr(path.size() - 4));
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".tsv";
}

std::string file_name(std::string_view path) {
    return g16_base_name(path);
}

}  // namespace

std::string g16_frame_caption() {
    return fmt::format("{} 抽出（.log / .out）（試用版）", kG16Program);
}

std::string g16_short_title() {
    return fmt::format("{} 抽出", kG16Program);
}

// Surrounding blanks and one leading plus are accepted; empty text, trailing characters or a value
// beyond long long throw Error.
std::size_t g16_preview_limit(std::string_view text) {
    const std::string_view t = unicode::trim(text);
    long long value = 0;
    std::string_view digits = t;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw Error(fmt::format("プレビュー上限が整数ではありません: {}", t));
    // Zero means the default of 800, and negatives are raised to 1, e.g. "-5" gives a limit of one
    // line.
    if (value == 0) return kDefaultLimit;
    return static_cast<std::size_t>(std::max<long long>(value, 1));
}

G16Preview g16_preview(const G16Extraction& extraction, std::string_view type, std::string_view view, std::size_t limit,
                       bool show_all) {
    const G16Table& t = extraction.table;
    G16Preview p;
    // In the table view the limit counts data rows only; the header line is always shown and is
    // not included in total.
    if (view == kTableView) {
        std::string head;
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            if (i) head += ',';
            head += t.columns[i];
        }
        p.text = head;
        p.total = t.rows.size();
        // Example: 1000 rows with limit 800 shows 800 rows, then an omission line for the
        // remaining 200.
        p.shown = show_all ? p.total : std::min(limit, p.total);
        for (std::size_t k = 0; k < p.shown; ++k) {
            p.text += '\n';
            p.text += g16_table_line(t.rows[k]);
        }
        if (p.shown < p.total) {
            p.text += '\n';
            p.text += g16_omission_line(p.total - p.shown);
        }
        return p;
    }
    const auto counts = [&](std::string_view fname) {
        for (const auto& [name, c] : extraction.counts)
            if (name == fname) return c;  // the first selected file of that name
        return G16Counts{};
    };
    // The formatted text is built in full and only then cut by line, so the limit applies to every
    // line of it.
    std::string full = _ap_g16_format_cli_preview(type, t, counts);
    const std::vector<std::string_view> lines = split_lines(full);
    p.total = lines.size();
    if (show_all || p.total <= limit) {
        p.shown = p.total;
        p.text = std::move(full);
        return p;
    }
    // Reached only when total exceeds limit, so every lines[k] below is in range.
    p.shown = limit;
    for (std::size_t k = 0; k < limit; ++k) {
        if (k) p.text += '\n';
        p.text += lines[k];
    }
    p.text += '\n';
    p.text += g16_omission_line(p.total - limit);
    return p;
}

// ---- Molecular weight ----------------------------------------------------------------------

void AppendixController::_ap_calc_mw_run() {
    appendix::_ap_calc_mw_run(settings(), ctx_.ui);
}

void AppendixController::_ap_clear_result() {
    try {
        // Failures here are only logged; the user sees no dialog.
        settings().ap_result_text.set("");
    } catch (const std::exception& e) {
        log::exception("付録：結果のクリアに失敗しました", e);
    }
}

void AppendixController::_ap_copy_result() {
    try {
        const std::string& text = settings().ap_result_text.get();
        // An empty result leaves the clipboard untouched and logs nothing.
        if (text.empty()) return;
        ctx_.ui.set_clipboard(text);
        _log(ctx_.state, "付録：結果をクリップボードにコピーしました。");
    } catch (const std::exception& e) {
        log::exception("付録：結果のコピーに失敗しました", e);
    }
}

// ---- Gaussian 16: shared steps ---------------------------------------------------------------

std::string AppendixController::type() const {
    return or_default(ctx_.state.appendix.ap_g16_type_var.get(), "MO Levels");
}

G16Extraction AppendixController::extract(bool with_counts) {
    return run_extraction(g16_request(settings()), with_counts);
}

std::string AppendixController::first_base() const {
    const auto& files = ctx_.state.appendix.ap_g16_files.get();
    // With no files selected, suggested file names start from "output".
    if (files.empty()) return "output";
    std::string name = g16_base_name(files.front());
    const std::size_t dot = name.rfind('.');
    // The extension after the last dot is dropped, but a leading dot is kept: "run.1.log" gives
    // "run.1", and ".log" stays ".log".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

void AppendixController::write_encoded(const std::string& path, std::string_view text) {
    // The text is encoded in the chosen encoding, utf-8 when the setting is blank, before it is
    // written.
    write_file_checked(path, encode_text(text, or_default(settings().ap_g16_enc_var.get(), "utf-8")));
}

bool AppendixController::td_only(const std::string& title) {
    // For any other type the user is told why and false is returned, so the caller must stop.
    if (type() == "TD-DFT") return true;
    ctx_.ui.show_info(title, "TD\u2011DFT 抽出時のみ利用できます。");
    return false;
}

// ---- Gaussian 16: actions --------------------------------------------------------------------

void AppendixController::_ap_g16_open_files() {
    const std::vector<std::string> paths =
        ctx_.ui.open_files({fmt::format("{} 出力を選択（複数可）", kG16Program),
                            {{"Gaussian log/output", "*.log *.out *.lis *.txt"}, {"すべてのファイル", "*.*"}},
                            "",
                            "",
                            ""});
    // A cancelled dialog keeps the previous selection.
    if (paths.empty()) return;
    settings().ap_g16_files.set(paths);
    _log(ctx_.state, fmt::format("付録：{} ファイル {} 件を選択しました。", kG16Program, paths.size()));
}

void AppendixController::_ap_g16_preview() {
    try {
        const std::string t = type();
        // Per-file counts are extracted only for the MO Levels type; the other types are previewed
        // without them.
        const G16Extraction extraction = extract(t == "MO Levels");
        const std::size_t limit = g16_preview_limit(settings().ap_g16_preview_limit_var.get());
        G16Preview p = g16_preview(extraction, t, or_default(settings().ap_g16_view_var.get(), "CLI表示"), limit,
                                   settings().ap_g16_preview_showall_var.get());
        preview_text.set(std::move(p.text));
        _log(ctx_.state, fmt::format("付録：抽出プレビュー（{} / {} 行）", p.shown, p.total));
    } catch (const std::exception& e) {
        ctx_.ui.show_error(g16_short_title(), fmt::format("プレビューに失敗しました。\n{}", e.what()));
    }
}

void AppendixController::_ap_g16_save() {
    try {
        // Extraction runs before the save dialog, so an extraction error is reported before the
        // user picks a file.
        const G16Table table = extract(false).table;
        const auto path =
            ctx_.ui.save_file({"抽出結果を保存",
                               {{"CSV ファイル", "*.csv"}, {"TSV ファイル", "*.tsv"}, {"すべてのファイル", "*.*"}},
                               ".csv",
                               _ap_g16_suggest_initialfile(type(), first_base(), false),
                               ""});
        if (!path) return;
        // A path ending in .tsv (any case) gets tab separators and any other path gets commas;
        // lines end with CRLF either way.
        write_encoded(*path, g16_table_text(table, ends_with_tsv(*path) ? '\t' : ',', "\r\n"));
        _log(ctx_.state, fmt::format("付録：抽出結果を保存しました → {}", file_name(*path)));
    } catch (const std::exception& e) {
        ctx_.ui.show_error(g16_short_title(), fmt::format("保存に失敗しました。\n{}", e.what()));
    }
}

void AppendixController::_ap_g16_save_si_text() {
    const std::string title = "SIテキスト保存";
    // The type check sits outside the try, so a wrong type shows only its info message.
    if (!td_only(title)) return;
    try {
        const std::string text = _ap_g16_format_td_si_text(extract(false).table);
        const auto path = ctx_.ui.save_file({"SIテキストを保存",
                                             {{"Text", "*.txt"}, {"All", "*.*"}},
                                             ".txt",
                                             _ap_g16_suggest_initialfile("TD-DFT", first_base(), true),
                                             ""});
        if (!path) return;
        write_encoded(*path, text);
        _log(ctx_.state, fmt::format("付録：SIテキストを保存しました → {}", file_name(*path)));
    } catch (const std::exception& e) {
        ctx_.ui.show_error(title, fmt::format("保存に失敗しました。\n{}", e.what()));
    }
}

void AppendixController::_ap_g16_save_si_csv() {
    const std::string title = "SI CSV保存";
    if (!td_only(title)) return;
    try {
        const G16Table table = extract(false).table;
        // Labels and the HOMO come from the first selected file, also when there are several.
        const std::string first =
            g16_read_text(settings().ap_g16_files.get().front(), or_default(settings().ap_g16_enc_var.get(), "utf-8"));
        // The first file is read again as raw text, in the chosen encoding, to parse its state
        // labels and counts.
        const std::string csv = g16_si_csv(table, _g16_td_state_labels(first), _g16_parse_counts(first));
        const auto path = ctx_.ui.save_file({"SI CSVを保存（Kelvara形式）",
                                             {{"CSV", "*.csv"}, {"All", "*.*"}},
                                             ".csv",
                                             _ap_g16_suggest_initialfile("TD-DFT", first_base(), false),
                                             ""});
        if (!path) return;
        write_encoded(*path, csv);
        _log(ctx_.state, fmt::format("付録：SI CSVを保存しました → {}", file_name(*path)));
    } catch (const std::exception& e) {
        ctx_.ui.show_error(title, fmt::format("保存に失敗しました。\n{}", e.what()));
    }
}

void AppendixController::_ap_g16_send_to_analysis() {
    const std::string title = g16_short_title();
    try {
        const G16Table table = extract(false).table;
        Hooks& hooks = ctx_.hooks;
        // The hook stays empty until the analysis tab connects it; the extraction has already run,
        // so its errors surface first.
        if (!hooks._an_add_dataset) {
            ctx_.ui.show_warning(title, "解析タブのUIが未準備です。");
            return;
        }
        AnalysisDataset record;
        record.path = "";
        record.headers = table.columns;
        for (const auto& row : table.rows) {
            std::vector<std::string> cells;
            for (const G16Cell& c : row) cells.push_back(cell_text(c));
            record.rows.append_row(cells);
        }
        record.header_rows = 1;
        record.enc = "utf-8";
        record.sep_choice = "comma";
        // X is the first column and Y the second when there is one; a single-column table gets no
        // Y.
        record.x_name = table.columns.empty() ? std::string() : table.columns.front();
        if (table.columns.size() > 1) record.y_names = {table.columns[1]};
        // The label numbers the new dataset after those already present, e.g. with two datasets it
        // becomes g16_3.
        const std::size_t n = ctx_.state.an_datasets.size() + 1;
        hooks._an_add_dataset(std::move(record), fmt::format("g16_{}", n), true);
        ctx_.ui.show_info(title, "解析タブに追加しました。列を選んでプレビュー/保存できます。");
        _log(ctx_.state, "付録：抽出結果を解析に追加しました。");
    } catch (const std::exception& e) {
        ctx_.ui.show_error(title, fmt::format("解析への追加に失敗しました。\n{}", e.what()));
    }
}

void AppendixController::_ap_g16_plot_mo() {
    const std::string title = "MO 図";
    // The type is checked before extracting, so nothing is read for other types.
    if (type() != "MO Levels") {
        ctx_.ui.show_info(title, "抽出タイプを『MO Levels』にしてください。");
        return;
    }
    G16Extraction extraction;
    try {
        // Extraction errors and diagram errors are caught separately, so each gets its own
        // message.
        extraction = extract(true);
    } catch (const std::exception& e) {
        ctx_.ui.show_error(title, fmt::format("抽出に失敗しました。\n{}", e.what()));
        return;
    }
    std::map<std::string, G16Counts> counts;
    for (auto& [name, c] : extraction.counts) counts[name] = c;  // a later file of the same name wins
    try {
        show_mo_diagram(g16_mo_diagram(extraction.table, counts, settings().ap_g16_spin_var.get()));
    } catch (const std::exception& e) {
        ctx_.ui.show_error(title, fmt::format("MO 図の作成に失敗しました。\n{}", e.what()));
    }
}

}  // namespace quorvex::appendix
