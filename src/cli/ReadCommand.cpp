// quorvex-cli read: a data file as the Files tab reads it, as JSON.

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/data/Reader.h"

namespace quorvex::cli {
namespace {

int run_read(const std::vector<std::string>& words) {
    const Args args(words, {"encoding", "separator", "header-rows"});
    if (args.positionals().size() != 1) throw UsageError{"read needs exactly one PATH"};
    std::optional<int> header_rows = 0;
    if (const auto text = args.option("header-rows")) {
        const auto value = parse_float(*text);
        if (!value || *value != static_cast<double>(static_cast<long long>(*value)))
            throw UsageError{"--header-rows needs an integer"};
        header_rows = static_cast<int>(*value);
    }

    Dataset ds;
    try {
        ds = load_single_file(args.positionals()[0], args.option_or("encoding", "utf-8-sig"),
                              args.option_or("separator", "auto"), header_rows);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    nlohmann::ordered_json out;
    out["headers"] = ds.headers;
    if (args.flag("summary")) {
        out["row_count"] = ds.rows.rows();
    } else {
        auto rows = nlohmann::ordered_json::array();
        for (std::size_t r = 0; r < ds.rows.rows(); ++r) {
            auto row = nlohmann::ordered_json::array();
            for (std::size_t c = 0; c < ds.rows.width(); ++c) row.push_back(std::string(ds.rows.cell(r, c)));
            rows.push_back(std::move(row));
        }
        out["rows"] = std::move(rows);
    }
    out["header_rows"] = ds.header_rows.value_or(1);
    print_json_line(out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return 0;
}

const CommandRegistration registration{{
    "read",
    "read PATH [--encoding E] [--separator S] [--header-rows N] [--summary]",
    "Read a data file as the Files tab does and print its headers and cells as JSON.",
    run_read,
}};

}  // namespace
}  // namespace quorvex::cli
