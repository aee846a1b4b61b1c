// quorvex-cli g16: the Gaussian 16 extraction table of some output files, as CSV.

#include <cstdio>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/appendix/G16Extract.h"
#include "core/base/Error.h"

namespace quorvex::cli {
namespace {

int run_g16(const std::vector<std::string>& words) {
    const Args args(words, {"type", "spin", "occ", "encoding"});
    const appendix::G16Request request{args.positionals(), args.option_or("type", ""), args.option_or("encoding", ""),
                                       args.option_or("spin", ""), args.option_or("occ", "")};
    std::string csv;
    try {
        csv = appendix::g16_table_text(appendix::g16_extract(request), ',', "\n");
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    write_stdout(csv);
    return 0;
}

const CommandRegistration registration{{
    "g16",
    "g16 --type TYPE [--spin S] [--occ O] [--encoding E] FILE...",
    "Extract a table (MO Levels, TD-DFT, Frequencies, Geometry, NMR, Population, Opt Energy) from Gaussian 16 outputs.",
    run_g16,
}};

}  // namespace
}  // namespace quorvex::cli
