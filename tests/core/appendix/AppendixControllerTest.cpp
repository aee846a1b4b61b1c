// The Appendix tab's operations without widgets: every dialog, status text and file written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "G16Support.h"
#include "core/appendix/AppendixController.h"
#include "core/appendix/G16Format.h"
#include "core/base/TextCodec.h"
#include "support/FakeUiServices.h"

namespace quorvex::appendix {
namespace {

namespace fs = std::filesystem;
using Message = HeadlessUiServices::Message;
using testing::fixture_path;

// Reads the file in binary mode and returns its bytes unchanged, so tests can compare line endings
// and encoded text byte for byte.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own state, fake UI, context and controller, plus a scratch directory that the
// destructor deletes with everything written into it.
class AppendixControllerTest : public ::testing::Test {
protected:
    AppendixControllerTest() {
        // The process id in the directory name keeps test processes that run at the same time from
        // sharing or deleting each other's files.
        dir = fs::temp_directory_path() / ("quorvex-appendix-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~AppendixControllerTest() override { fs::remove_all(dir); }

    AppendixSettings& s() { return state.appendix; }
    // Extractions answer with this table instead of reading files.
    void answer_with(G16Table table) {
        // The lambda captures the table by value and ignores both the request and the flag, so
        // every extraction returns the same rows with an empty second member.
        ap.run_extraction = [table](const G16Request&, bool) { return G16Extraction{table, {}}; };
        // The actions check for selected files before extracting, so a path must be set; it never
        // has to exist because the stub never opens it.
        s().ap_g16_files.set({"/nowhere/run.log"});
    }

    // Members are initialised in declaration order: ctx refers to state and ui, and ap is built
    // from ctx, so these four must stay in this order.
    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    AppendixController ap{ctx};
    fs::path dir;
};

// Results build up as blocks; the padded access word is still recognised, which shows the input is
// trimmed before it is compared.
TEST_F(AppendixControllerTest, CalculatorAppendsBlocksAndTheAccessWordTogglesTheFrame) {
    s().ap_formula_var.set("H2O");
    ap._ap_calc_mw_run();
    s().ap_formula_var.set("  Marigold27 ");
    ap._ap_calc_mw_run();
    EXPECT_TRUE(s().ap_g16_frame_shown.get());
    // This text, taken after the word was entered, still begins with the H2O block and ends with a
    // blank line, ready for the next block.
    const std::string after_word = s().ap_result_text.get();
    EXPECT_TRUE(after_word.starts_with("===== Chemical Formula =====\nH2O の分子量：18.0150")) << after_word;
    EXPECT_TRUE(after_word.ends_with("\n\n"));
    s().ap_g16_type_var.set("NMR");  // a frame setting, kept while the frame is hidden
    s().ap_formula_var.set("NaCl");
    ap._ap_calc_mw_run();
    // After the NaCl run the frame reads hidden again, while the type set during that run keeps
    // its value.
    EXPECT_FALSE(s().ap_g16_frame_shown.get());
    EXPECT_EQ(s().ap_g16_type_var.get(), "NMR");
    // The NaCl block starts right after the earlier text, so a new block is appended and nothing
    // is replaced.
    EXPECT_TRUE(s().ap_result_text.get().starts_with(after_word + "===== Chemical Formula =====\nNaCl"));

    ap._ap_copy_result();
    // The whole accumulated result, every block included, goes to the clipboard.
    EXPECT_EQ(ui.clipboard_text, s().ap_result_text.get());
    EXPECT_EQ(state.status_var.get(), "付録：結果をクリップボードにコピーしました。");
    ap._ap_clear_result();
    EXPECT_EQ(s().ap_result_text.get(), "");
    // Sentinel values in the clipboard and the status show that copying an empty result changes
    // neither.
    ui.clipboard_text = "kept";
    state.status_var.set("before");
    ap._ap_copy_result();  // an empty result copies nothing
    EXPECT_EQ(ui.clipboard_text, "kept");
    EXPECT_EQ(state.status_var.get(), "before");
}

// No test here calls answer_with, so no files are selected; each action must report its failure in
// a dialog titled for that action.
TEST_F(AppendixControllerTest, WithoutFilesEveryActionReportsInItsOwnDialog) {
    const std::string none = "ファイルが選択されていません。";
    const struct {
        const char* type;
        void (AppendixController::*action)();
        Message want;
    } cases[] = {
        {"MO Levels",
         &AppendixController::_ap_g16_preview,
         {"error", "Gaussian 16 抽出", "プレビューに失敗しました。\n" + none}},
        {"MO Levels",
         &AppendixController::_ap_g16_save,
         {"error", "Gaussian 16 抽出", "保存に失敗しました。\n" + none}},
        {"TD-DFT",
         &AppendixController::_ap_g16_save_si_text,
         {"error", "SIテキスト保存", "保存に失敗しました。\n" + none}},
        {"TD-DFT", &AppendixController::_ap_g16_save_si_csv, {"error", "SI CSV保存", "保存に失敗しました。\n" + none}},
        {"MO Levels",
         &AppendixController::_ap_g16_send_to_analysis,
         {"error", "Gaussian 16 抽出", "解析への追加に失敗しました。\n" + none}},
        {"MO Levels", &AppendixController::_ap_g16_plot_mo, {"error", "MO 図", "抽出に失敗しました。\n" + none}},
        // The type checks come first.
        {"NMR",
         &AppendixController::_ap_g16_save_si_text,
         {"info", "SIテキスト保存", "TD‑DFT 抽出時のみ利用できます。"}},
        {"", &AppendixController::_ap_g16_save_si_csv, {"info", "SI CSV保存", "TD‑DFT 抽出時のみ利用できます。"}},
        {"TD-DFT",
         &AppendixController::_ap_g16_plot_mo,
         {"info", "MO 図", "抽出タイプを『MO Levels』にしてください。"}},
    };
    // The type is set before each action because some actions check the type before they check the
    // files.
    for (const auto& c : cases) {
        s().ap_g16_type_var.set(c.type);
        (ap.*c.action)();
        // The message is compared whole, with its kind, title and text; the text is printed when
        // the check fails.
        EXPECT_EQ(ui.last_message(), c.want) << c.want.text;
    }
    // Exactly one message per case shows that no action reports twice, for example as both an
    // error and an info.
    EXPECT_EQ(ui.messages.size(), std::size(cases));
    // No save or open dialog was shown, so every failure happens before the user is asked for a
    // path.
    EXPECT_TRUE(ui.dialogs.empty());
}

// Builds a table whose step column counts 1..n, so the last row shown reveals how many rows the
// preview kept.
G16Table numbered_rows(std::size_t n) {
    G16Table t{{"file", "step", "E_Ha", "E_eV"}, {}};
    for (std::size_t i = 1; i <= n; ++i) t.rows.push_back({"o.log", static_cast<long long>(i), "-1", "-27.2114"});
    return t;
}

// The cases show that a limit of "0" falls back to 800 rows and "-3" is raised to 1. Show-all
// ignores the limit of 5, and a limit of 2000 above the 1000 rows shows them all.
TEST_F(AppendixControllerTest, PreviewLimitOmissionLineAndStatusCounts) {
    answer_with(numbered_rows(1000));
    // This view selection gives plain CSV lines, so the header and rows can be matched as text.
    s().ap_g16_view_var.set("表（CSV相当）");
    const struct {
        const char* limit;
        bool show_all;
        std::size_t shown;
    } cases[] = {{"800", false, 800}, {"0", false, 800}, {"-3", false, 1}, {"5", true, 1000}, {"2000", false, 1000}};
    for (const auto& c : cases) {
        s().ap_g16_preview_limit_var.set(c.limit);
        s().ap_g16_preview_showall_var.set(c.show_all);
        ap._ap_g16_preview();
        const std::string& text = ap.preview_text.get();
        EXPECT_EQ(state.status_var.get(), fmt::format("付録：抽出プレビュー（{} / 1000 行）", c.shown)) << c.limit;
        EXPECT_TRUE(text.starts_with("file,step,E_Ha,E_eV\no.log,1,-1,-27.2114\n")) << c.limit;
        const std::string last_row = fmt::format("\no.log,{},-1,-27.2114", c.shown);
        // The omission line appears only when rows are hidden; 1000 minus the rows shown gives its
        // count, for example 200 for a limit of 800.
        if (c.shown < 1000)
            EXPECT_TRUE(text.ends_with(last_row + "\n" + g16_omission_line(1000 - c.shown))) << c.limit;
        else
            EXPECT_TRUE(text.ends_with(last_row)) << c.limit;
    }
    // A limit that is not an integer fails and leaves the text area as it was.
    const std::string before = ap.preview_text.get();
    // Any text that does not parse as an integer stops the preview before the text area is
    // written.
    s().ap_g16_preview_limit_var.set("lots");
    ap._ap_g16_preview();
    EXPECT_EQ(ui.last_message(), (Message{"error", "Gaussian 16 抽出",
                                          "プレビューに失敗しました。\nプレビュー上限が整数ではありません: lots"}));
    EXPECT_EQ(ap.preview_text.get(), before);
}

// In the terminal view the limit counts lines of the listing, not table rows. The full listing has
// 5 lines: the title, the header, two rows and a final blank line. A limit of 3 keeps the title,
// the header and the first row, and reports 2 lines omitted.
TEST_F(AppendixControllerTest, TerminalViewCountsLinesOfTheListing) {
    answer_with({{"file", "atom_index", "element", "Isotropic", "Anisotropy"},
                 {{"n.log", 1LL, "C", "57.9", "197"}, {"n.log", 2LL, "H", "24.1", "5"}}});
    // The view setting is never set here, and this NMR preview comes out as the terminal listing.
    s().ap_g16_type_var.set("NMR");
    s().ap_g16_preview_limit_var.set("3");
    ap._ap_g16_preview();
    EXPECT_EQ(ap.preview_text.get(),
              "[n.log]  SCF GIAO Magnetic shielding tensor (ppm)\n index  atom   Isotropic    Anisotropy\n"
              "     1    C      57.9000      197.0000\n...（2 行を省略）");
    EXPECT_EQ(state.status_var.get(), "付録：抽出プレビュー（3 / 5 行）");
    s().ap_g16_preview_showall_var.set(true);
    ap._ap_g16_preview();
    EXPECT_EQ(state.status_var.get(), "付録：抽出プレビュー（5 / 5 行）");
    // The full listing ends with a newline after the last row and no omission line.
    EXPECT_TRUE(ap.preview_text.get().ends_with("     2    H      24.1000        5.0000\n"));
}

// The extension picks the delimiter, and ".TSV" in capitals still means tab. Rows end in CRLF and
// the text is encoded as cp932. Only the CSV output quotes the field that contains a comma.
TEST_F(AppendixControllerTest, SavesTablesInTheChosenEncodingAndDelimiter) {
    answer_with({{"file", "state"}, {{"データ.log", 1LL}, {"a,b.log", 2LL}}});
    // The selected file name has non-ASCII characters; the proposed save name below is built from
    // its stem.
    s().ap_g16_files.set({"/x/データ.log"});
    s().ap_g16_type_var.set("TD-DFT");
    s().ap_g16_enc_var.set("cp932");
    const struct {
        const char* name;
        std::string want;
    } cases[] = {
        {"out.TSV", "file\tstate\r\nデータ.log\t1\r\na,b.log\t2\r\n"},
        {"out.csv", "file,state\r\nデータ.log,1\r\n\"a,b.log\",2\r\n"},
    };
    for (const auto& c : cases) {
        // Each save opens one dialog, which takes the next queued answer as the chosen path.
        ui.path_answers.push_back((dir / c.name).string());
        ap._ap_g16_save();
        // The expected text is encoded with the same codec, so the comparison checks the cp932
        // bytes on disk.
        EXPECT_EQ(slurp(dir / c.name), encode_text(c.want, "cp932")) << c.name;
        // The status shows only the file name, without its directory.
        EXPECT_EQ(state.status_var.get(), fmt::format("付録：抽出結果を保存しました → {}", c.name));
    }
    // The last dialog shows the save defaults: "<stem>_td_output.csv" for the TD-DFT type, a .csv
    // extension, and three filters with TSV second.
    const FileDialogOptions& d = ui.dialogs.back();
    EXPECT_EQ(d.title, "抽出結果を保存");
    EXPECT_EQ(d.proposed_name, "データ_td_output.csv");
    EXPECT_EQ(d.default_extension, ".csv");
    ASSERT_EQ(d.filters.size(), 3u);
    EXPECT_EQ(d.filters[1].patterns, "*.tsv");
    // A null answer stands for a cancelled dialog: nothing is written and the sentinel status
    // stays.
    ui.path_answers.push_back(std::nullopt);  // cancelled: nothing written, nothing said
    state.status_var.set("before");
    ap._ap_g16_save();
    EXPECT_EQ(state.status_var.get(), "before");
}

// Real fixtures are parsed here, with no stub. The SI text opens with radical_td.log even though
// it was selected second, while the proposed name comes from the first selected file.
TEST_F(AppendixControllerTest, SiTextAndSiCsvFromTheSelectedFiles) {
    s().ap_g16_files.set({fixture_path("real/uhf_spin_td.log"), fixture_path("radical_td.log")});
    s().ap_g16_type_var.set("TD-DFT");
    ui.path_answers.push_back((dir / "si.txt").string());
    ap._ap_g16_save_si_text();
    EXPECT_EQ(ui.dialogs.back().proposed_name, "uhf_spin_td_td_output.txt");
    EXPECT_EQ(state.status_var.get(), "付録：SIテキストを保存しました → si.txt");
    const std::string text = slurp(dir / "si.txt");
    EXPECT_TRUE(text.starts_with("[radical_td.log]  TD-DFT Excited States\n")) << text;
    EXPECT_NE(text.find("\n[uhf_spin_td.log]  TD-DFT Excited States\n"), std::string::npos);
    // The text ends with a transition line followed by a blank line after the last state.
    EXPECT_TRUE(text.ends_with("    5A -> 7A 0.20\n\n"));

    ui.path_answers.push_back((dir / "si.csv").string());
    ap._ap_g16_save_si_csv();
    EXPECT_EQ(ui.dialogs.back().title, "SI CSVを保存（Kelvara形式）");
    EXPECT_EQ(state.status_var.get(), "付録：SI CSVを保存しました → si.csv");
    const std::string csv = slurp(dir / "si.csv");
    // Labels and HOMO of the first file (5 alpha electrons) serve the second file's rows too:
    // "4 -> 6" of the second file is HOMO-1 → LUMO+0, and its state 2 takes the first file's
    // label of state 2 (the label pattern stops at the point of "2.054-A").
    EXPECT_TRUE(
        csv.starts_with("Excited state,Component,Coefficient,E/eV, /nm,f(Oscillator strength)\r\n"
                        "1 (2),,,1.2345,1004.33,0.0012\r\n"));
    // The second state's energy 6.0893 eV and wavelength 203.61 nm appear with the component line
    // right under its state line.
    EXPECT_NE(csv.find("\r\n2 (2),,,6.0893,203.61,0.0061\r\n,HOMO-1 → LUMO+0,0.61000,,,\r\n"), std::string::npos)
        << csv;
}

// Until the analysis hook is installed, sending only warns and adds nothing.
TEST_F(AppendixControllerTest, SendsTheTableToTheAnalysisListNamedByItsCount) {
    answer_with({{"file", "mode", "freq_cm-1"}, {{"f.log", 1LL, "1713.1"}}});
    ap._ap_g16_send_to_analysis();
    EXPECT_EQ(ui.last_message(), (Message{"warning", "Gaussian 16 抽出", "解析タブのUIが未準備です。"}));

    std::vector<std::pair<AnalysisDataset, std::string>> added;
    // The workbench appends each record it is given; two are there already.
    state.an_datasets.resize(2);
    // The hook checks that every added dataset is also selected, and it keeps a copy of each
    // record with its label for the checks below.
    ctx.hooks._an_add_dataset = [&](AnalysisDataset r, std::string label, bool select) {
        EXPECT_TRUE(select);
        added.emplace_back(r, std::move(label));
        state.an_datasets.push_back(std::move(r));
    };
    ap._ap_g16_send_to_analysis();
    ap._ap_g16_send_to_analysis();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].second, "g16_3");
    EXPECT_EQ(added[1].second, "g16_4");
    const AnalysisDataset& r = added[0].first;
    // The dataset has no source path, one header row, UTF-8 and a comma separator. The first
    // column becomes x and the second column the only y.
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(r.headers, (std::vector<std::string>{"file", "mode", "freq_cm-1"}));
    ASSERT_EQ(r.rows.size(), 1u);
    // Cells of any type come back as strings, so the integer 1 reads as "1".
    EXPECT_EQ(r.rows[0].to_strings(), (std::vector<std::string>{"f.log", "1", "1713.1"}));
    EXPECT_EQ(r.header_rows, 1);
    EXPECT_EQ(r.enc, "utf-8");
    EXPECT_EQ(r.sep_choice, "comma");
    EXPECT_EQ(r.x_name, "file");
    EXPECT_EQ(r.y_names, (std::vector<std::string>{"mode"}));
    EXPECT_EQ(ui.last_message(),
              (Message{"info", "Gaussian 16 抽出", "解析タブに追加しました。列を選んでプレビュー/保存できます。"}));
    EXPECT_EQ(state.status_var.get(), "付録：抽出結果を解析に追加しました。");
}

// Alpha columns sit at x=1 and beta columns at x=2, with each file shifted by 0.04 to either side
// of its spin position. h2o_opt_freq.log comes first even though it was selected second.
TEST_F(AppendixControllerTest, MoDiagramPlacesFilesSideBySideWithTheirOccupiedLevels) {
    s().ap_g16_files.set({fixture_path("radical_td.log"), fixture_path("h2o_opt_freq.log")});
    std::optional<MoDiagram> shown;
    // The display hook is replaced so the computed diagram can be inspected without drawing it.
    ap.show_mo_diagram = [&](const MoDiagram& d) { shown = d; };
    ap._ap_g16_plot_mo();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->x_max, 3.0);
    EXPECT_EQ(shown->ticks, (std::vector<std::pair<double, std::string>>{{1.0, "α"}, {2.0, "β"}}));
    ASSERT_EQ(shown->columns.size(), 3u);  // h2o: alpha only; radical: alpha and beta
    EXPECT_EQ(shown->columns[0].file, "h2o_opt_freq.log");
    EXPECT_DOUBLE_EQ(shown->columns[0].x, 1.0 - 0.04);
    // Five occupied alpha levels are found without any electron count, taken from the occupied
    // flags alone.
    EXPECT_EQ(shown->columns[0].occupied, 5u);  // the occupied flags: no electron count in the file
    EXPECT_EQ(shown->columns[1].file, "radical_td.log");
    EXPECT_DOUBLE_EQ(shown->columns[1].x, 1.04);
    EXPECT_TRUE(shown->columns[2].beta);
    EXPECT_DOUBLE_EQ(shown->columns[2].x, 2.04);
    // The radical has 4 occupied beta levels.
    EXPECT_EQ(shown->columns[2].occupied, 4u);
    EXPECT_TRUE(std::is_sorted(shown->columns[2].levels_ev.begin(), shown->columns[2].levels_ev.end()));

    // With the beta filter a file without beta orbitals fails the whole extraction.
    s().ap_g16_spin_var.set("beta");
    // The error leaves the captured diagram as it was.
    ap._ap_g16_plot_mo();
    EXPECT_EQ(ui.last_message(),
              (Message{"error", "MO 図", "抽出に失敗しました。\nMO レベルが見つかりませんでした。"}));
    s().ap_g16_files.set({fixture_path("radical_td.log")});
    ap._ap_g16_plot_mo();
    // With only the beta column, x_max is 2.0 and there is a single tick.
    EXPECT_EQ(shown->x_max, 2.0);
    EXPECT_EQ(shown->ticks, (std::vector<std::pair<double, std::string>>{{2.0, "β"}}));
    EXPECT_EQ(shown->columns.size(), 1u);
}

// Choosing files replaces the whole selection and reports how many were chosen. An empty answer
// counts as a cancel and keeps the earlier selection.
TEST_F(AppendixControllerTest, OpenFilesReplacesTheSelection) {
    ui.open_files_answers.push_back({"/a/x.log", "/a/y.out"});
    ap._ap_g16_open_files();
    EXPECT_EQ(s().ap_g16_files.get(), (std::vector<std::string>{"/a/x.log", "/a/y.out"}));
    EXPECT_EQ(state.status_var.get(), "付録：Gaussian 16 ファイル 2 件を選択しました。");
    EXPECT_EQ(ui.dialogs.back().title, "Gaussian 16 出力を選択（複数可）");
    EXPECT_EQ(ui.dialogs.back().filters[0].patterns, "*.log *.out *.lis *.txt");
    // An empty list from the dialog is treated as cancelled.
    ui.open_files_answers.push_back({});
    ap._ap_g16_open_files();
    EXPECT_EQ(s().ap_g16_files.get().size(), 2u);
}

}  // namespace
}  // namespace quorvex::appendix
