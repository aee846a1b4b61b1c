// quorvex-cli analyze: one transform of the Analysis tab on one file, written exactly as the
// tab's "保存" writes it.

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/analysis/AnalysisChoices.h"
#include "core/analysis/AnalysisController.h"
#include "core/app/HeadlessUiServices.h"
#include "core/base/Error.h"

namespace quorvex::cli {
namespace {

using analysis::AnalysisController;

// Joins the name of every preview op with '|', putting the separator only before the second and
// later names, for the unknown-OP message.
std::string op_names() {
    std::string out;
    for (const auto& op : analysis::kPreviewOps) {
        if (!out.empty()) out += '|';
        out += op.name;
    }
    return out;
}

// NAME=VALUE through the settings tables; a value the tab's control could not hold (a picker
// entry it does not list, a number outside its spin box) is refused like an unknown name.
void apply_setting(AppState& state, const std::string& assignment) {
    // Both a missing '=' and an empty name such as "=5" are refused; an empty value such as
    // "NAME=" passes on to parsing.
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError{"expected --set NAME=VALUE, got: " + assignment};
    std::string name = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    // Strips a trailing "_var", so "an_x_var=t" and "an_x=t" name the same setting.
    if (name.ends_with("_var")) name.resize(name.size() - 4);
    try {
        const SettingRef ref = find_setting(state, name);
        const SettingValue parsed = setting_from_text(ref.type(), name, value);
        const auto choices = analysis::choices_of(name);
        // The picker check compares the raw text as typed, not the parsed value.
        if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end())
            throw Error(name + " does not offer: " + value);
        if (const auto* range = analysis::range_of(name)) {
            // Integer settings are read as int and the others as double; both bounds are
            // inclusive, so lo and hi themselves are accepted.
            const double v = ref.type() == SettingType::Integer ? std::get<int>(parsed) : std::get<double>(parsed);
            if (v < range->lo || v > range->hi) throw Error(name + " is out of range: " + value);
        }
        ref.set(parsed);
    } catch (const Error& e) {
        // Every Error from the lookup, the parse or the checks comes back as a UsageError, so a
        // bad setting is reported like a bad command line.
        throw UsageError{e.what()};
    }
}

// Returns 0 on success and 1 when the run fails after printing its messages; command-line mistakes
// are thrown as UsageError instead.
int run_analyze(const std::vector<std::string>& words) {
    // Rewrites "-o" to "--o" so that Args reads the short form as the option "o".
    std::vector<std::string> normalized = words;
    for (auto& w : normalized)
        if (w == "-o") w = "--o";
    const Args args(normalized, {"x", "y", "file-b", "xb", "yb", "header-rows", "encoding", "separator", "set", "o"});
    const auto& pos = args.positionals();
    if (pos.size() != 2) throw UsageError{"analyze needs OP and FILE"};
    const analysis::PreviewOp* op = analysis::find_preview_op(pos[0]);
    if (!op) throw UsageError{"unknown OP: " + pos[0] + " (" + op_names() + ")"};
    const auto x = args.option("x"), y = args.option("y");
    if (!x || !y) throw UsageError{"analyze needs --x COL and --y COL"};
    const auto file_b = args.option("file-b"), xb = args.option("xb"), yb = args.option("yb");
    // A two-record op needs all three B options, and any other op refuses each of them.
    if (op->two_records && (!file_b || !xb || !yb))
        throw UsageError{std::string(op->name) + " needs --file-b FILE --xb COL --yb COL"};
    if (!op->two_records && (file_b || xb || yb)) throw UsageError{"--file-b, --xb and --yb belong to cross only"};

    AppState state;
    HeadlessUiServices ui;
    AppContext ctx{state, ui, {}};
    FilesController files(ctx);
    AnalysisController an(ctx, files);
    // The header rows go through apply_setting so that the same range check applies to them.
    if (const auto n = args.option("header-rows")) apply_setting(state, "an_header_rows=" + *n);
    if (const auto e = args.option("encoding")) state.read_defaults.default_enc_var.set(*e);
    if (const auto s = args.option("separator")) state.read_defaults.default_sep_var.set(*s);
    // The --set assignments come after --header-rows, so one naming an_header_rows overrides it.
    for (const auto& assignment : args.options("set")) apply_setting(state, assignment);

    // Every message box the run shows is a failure the user would have seen.
    ui.message_sink = [](const HeadlessUiServices::Message& m) { std::fprintf(stderr, "%s\n", m.text.c_str()); };
    std::vector<std::string> paths{pos[1]};
    if (file_b) paths.push_back(*file_b);
    an.an_add_paths(paths);
    // Fewer datasets than paths means a file failed to load; its message has already reached
    // stderr through the sink.
    if (state.an_datasets.size() != paths.size()) return 1;
    an.choose_file(0);
    auto& sel = state.analysis.selection;
    sel.an_x_var.set(*x);
    sel.an_y_var.set(*y);
    if (op->two_records) {
        // File A is FILE with --x/--y, file B the second record.
        sel.an_cross_fileA_idx_var.set(0);
        sel.an_cross_fileB_idx_var.set(1);
        sel.an_cross_xA_var.set(*x);
        sel.an_cross_yA_var.set(*y);
        sel.an_cross_xB_var.set(*xb);
        sel.an_cross_yB_var.set(*yb);
    }
    // The message count before the run lets a result op detect any message box the run itself
    // raised.
    const std::size_t shown = ui.messages.size();
    (an.*(op->run))();
    if (!op->label_setting.empty())
        std::fprintf(stderr, "%s\n", find_setting(state, std::string(op->label_setting)).text().c_str());
    if (!op->result_setting.empty()) {
        // A result op that showed any message counts as failed and prints nothing on stdout.
        if (ui.messages.size() != shown) return 1;
        write_stdout(find_setting(state, std::string(op->result_setting)).text() + "\n");
        return 0;
    }
    // Every other op must leave a preview cache, or there is nothing to write.
    if (!state.an_preview_cache) return 1;

    std::string bytes;
    try {
        bytes = analysis::output_bytes(*state.an_preview_cache, an.output_format());
    } catch (const Error& e) {
        std::fprintf(stderr, "保存エラー\n%s\n", e.what());
        return 1;
    }
    // With -o the bytes go to the named file, otherwise to stdout.
    if (const auto out = args.option("o"))
        write_output_file(*out, bytes);
    else
        write_stdout(bytes);
    return 0;
}

// The command's name, usage line, help text and handler, held together in a static object.
const CommandRegistration registration{{
    "analyze",
    "analyze OP FILE --x COL --y COL [--file-b FILE --xb COL --yb COL] [--header-rows N] [--encoding E] "
    "[--separator S] [--set NAME=VALUE]... [-o OUT]",
    "Run a transform of the Analysis tab (linear|integrate|diff|cross|expr|lowpass|fc|segments|clip) on FILE read "
    "as its 追加（解析） does and write the result as its 保存 does; cross adds the second file, fc prints the "
    "estimated cut-off as its field shows it, segments also prints the segment count on standard error.",
    run_analyze,
}};

}  // namespace
}  // namespace quorvex::cli
