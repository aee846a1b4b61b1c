// quorvex-cli g16: the Gaussian 16 extraction table of some output files, as CSV, as the
// frame's preview shows it, as the supporting-information outputs, or as the MO diagram.

#include <cstdio>
#include <map>

#include "cli/Command.h"
#include "cli/G16Diagram.h"
#include "cli/Output.h"
#include "core/appendix/AppendixController.h"
#include "core/appendix/G16Format.h"
#include "core/base/Error.h"
#include "core/base/TextCodec.h"

namespace quorvex::cli {

// Returns a reference to one function-local static pointer, which starts out null. A
// G16DiagramWriterRegistration in the plotting layers assigns it through this reference. read_mode
// refuses --mo-diagram while it is still null.
G16DiagramWriter& g16_diagram_writer() {
    static G16DiagramWriter writer = nullptr;
    return writer;
}

namespace {

using namespace appendix;

// The length check needs at least one character before the extension, so a bare ".png" is refused.
// The match is case-sensitive, so "out.PNG" is refused too.
bool is_image_path(const std::string& path) {
    for (const char* ext : {".png", ".svg", ".pdf"})
        if (path.size() > 4 && path.ends_with(ext)) return true;
    return false;
}

// What the command was asked to produce besides the plain table.
struct Mode {
    std::optional<std::string> view, mo_diagram;
    bool si_text = false, si_csv = false;
};

// Each optional that is set counts 1, and each flag adds 0 or 1. For example, "--view csv
// --si-text" sums to 2 and is a UsageError. Every check runs before any file is read, and the
// missing-writer check comes after the extension check.
Mode read_mode(const Args& args) {
    Mode m{args.option("view"), args.option("mo-diagram"), args.flag("si-text"), args.flag("si-csv")};
    if ((m.view ? 1 : 0) + (m.mo_diagram ? 1 : 0) + m.si_text + m.si_csv > 1)
        throw UsageError{"--view, --si-text, --si-csv and --mo-diagram exclude one another"};
    if (m.view && *m.view != "terminal" && *m.view != "csv") throw UsageError{"--view must be terminal or csv"};
    if (m.mo_diagram && !is_image_path(*m.mo_diagram))
        throw UsageError{"the MO diagram must end in .png, .svg or .pdf"};
    if (m.mo_diagram && !g16_diagram_writer()) throw UsageError{"this build has no plotting layers for --mo-diagram"};
    return m;
}

// The bytes (and the image) the mode asks for; throws Error with the user-visible message.
std::string produce(const G16Request& request, const Mode& m) {
    // An empty --encoding falls back to utf-8 for the bytes of the SI outputs.
    const std::string encoding = request.encoding.empty() ? "utf-8" : request.encoding;
    if (m.si_text || m.si_csv) {
        // run_g16 makes TD-DFT the default type for the SI modes, so this fires only when --type
        // names another type.
        if (request.type != "TD-DFT") throw Error("TD\u2011DFT 抽出時のみ利用できます。");
        const G16Table table = g16_extract(request);
        if (m.si_text) return encode_text(_ap_g16_format_td_si_text(table), encoding);
        // The state labels and parse counts are taken from the first file only, which is read
        // again as text.
        const std::string first = g16_read_text(request.files.front(), encoding);
        return encode_text(g16_si_csv(table, _g16_td_state_labels(first), _g16_parse_counts(first)), encoding);
    }
    // Counts are gathered only when the diagram or the preview will use them.
    const G16Extraction extraction = g16_extract_with_counts(request, m.mo_diagram || m.view);
    if (m.mo_diagram) {
        // This is checked after the extraction, so a failure to read the files is reported before
        // a wrong type.
        if (request.type != "MO Levels") throw Error("抽出タイプを『MO Levels』にしてください。");
        // Copies the counts into a name-keyed std::map for g16_mo_diagram; a repeated name keeps
        // its last count.
        std::map<std::string, G16Counts> counts;
        for (const auto& [name, c] : extraction.counts) counts[name] = c;
        g16_diagram_writer()(g16_mo_diagram(extraction.table, counts, request.spin), *m.mo_diagram);
        // The diagram has gone to its file, and the empty result writes nothing on standard
        // output.
        return {};
    }
    if (m.view) {
        const std::string view = *m.view == "csv" ? "表（CSV相当）" : "CLI表示";
        return g16_preview(extraction, request.type, view, 1, true).text + "\n";
    }
    // The plain mode is the table joined with commas and "\n" line ends.
    return g16_table_text(extraction.table, ',', "\n");
}

// A UsageError from read_mode goes up to main, which exits with status 2. An Error from produce is
// printed here and gives status 1. Standard output is written only after produce has returned, so
// a failed extraction prints nothing there.
int run_g16(const std::vector<std::string>& words) {
    const Args args(words, {"type", "spin", "occ", "encoding", "view", "mo-diagram"}, {"si-text", "si-csv"});
    const Mode mode = read_mode(args);
    // The SI outputs are made of excited states, so they imply that type when none is given.
    const std::string type = args.option_or("type", mode.si_text || mode.si_csv ? "TD-DFT" : "MO Levels");
    // The positionals are the files. Options not given become empty strings, which produce
    // resolves.
    const G16Request request{args.positionals(), type, args.option_or("encoding", ""), args.option_or("spin", ""),
                             args.option_or("occ", "")};
    std::string out;
    try {
        out = produce(request, mode);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    write_stdout(out);
    return 0;
}

// This static object registers "g16" before main runs, which is how main's lookup and help find
// it.
const CommandRegistration registration{{
    "g16",
    "g16 --type TYPE [--spin S] [--occ O] [--encoding E] [--view terminal|csv | --si-text | --si-csv | "
    "--mo-diagram OUT.(png|svg|pdf)] FILE...",
    "Extract a table (MO Levels, TD-DFT, Frequencies, Geometry, NMR, Population, Opt Energy) from Gaussian 16 outputs; "
    "--view prints the Appendix tab's preview without its limit, --si-text / --si-csv the supporting-information "
    "outputs as saved (bytes in --encoding), --mo-diagram saves the MO level diagram.",
    run_g16,
}};

}  // namespace
}  // namespace quorvex::cli
