// quorvex-cli mw: the molecular-weight calculator's result block for one formula or element.

#include <cstdio>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/appendix/MolecularWeight.h"

namespace quorvex::cli {
namespace {

int run_mw(const std::vector<std::string>& words) {
    const Args args(words, {});
    if (args.positionals().empty()) throw UsageError{"mw needs a TEXT"};
    // A formula with a blank ("FeSO4 7H2O") may arrive as several words.
    std::string text;
    for (const std::string& w : args.positionals()) text += (text.empty() ? "" : " ") + w;
    const appendix::MwOutcome out = appendix::mw_block(text);
    if (out.kind != appendix::MwOutcome::Kind::Block) {
        std::fprintf(stderr, "%s\n", out.text.c_str());
        return 1;
    }
    write_stdout(out.text + "\n");
    return 0;
}

const CommandRegistration registration{{
    "mw",
    "mw TEXT",
    "Molar mass and composition of a formula, or the data of an element, as the calculator shows them.",
    run_mw,
}};

}  // namespace
}  // namespace quorvex::cli
