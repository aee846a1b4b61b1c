// quorvex-cli read: a data file as the Files tab reads it, as JSON.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/data/Reader.h"

namespace quorvex::cli {
namespace {

using nlohmann::ordered_json;

std::string dump(const ordered_json& j) { return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

std::optional<int> header_rows_option(const Args& args) {
    const auto text = args.option("header-rows");
    if (!text) return 0;
    const auto value = parse_float(*text);
    if (!value || *value != std::trunc(*value)) throw UsageError{"--header-rows needs an integer"};
    // Checked before converting: a double outside the range of int has no int value.
    if (!(*value >= INT_MIN && *value <= INT_MAX)) throw UsageError{"--header-rows is out of range"};
    return static_cast<int>(*value);
}

// Appends a cell as the JSON string the whole-document dump would give; the common plain
// cells skip the library's escaping.
void append_json_string(std::string& out, std::string_view cell) {
    const bool plain = std::all_of(cell.begin(), cell.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        out += dump(std::string(cell));
        return;
    }
    out += '"';
    out += cell;
    out += '"';
}

// {"headers":[...],"rows":[[...],...],"header_rows":N} written row by row: the document of
// a wide, long file is far larger than the file, so it is never held whole.
void print_rows(const Dataset& ds) {
    std::string chunk = "{\"headers\":" + dump(ds.headers) + ",\"rows\":[";
    for (std::size_t r = 0; r < ds.rows.rows(); ++r) {
        chunk += r == 0 ? "[" : ",[";
        for (std::size_t c = 0; c < ds.rows.width(); ++c) {
            if (c > 0) chunk += ',';
            append_json_string(chunk, ds.rows.cell(r, c));
        }
        chunk += ']';
        if (chunk.size() >= 1 << 16) {
            write_stdout(chunk);
            chunk.clear();
        }
    }
    chunk += "],\"header_rows\":" + std::to_string(ds.header_rows.value_or(1)) + "}\n";
    write_stdout(chunk);
}

int run_read(const std::vector<std::string>& words) {
    const Args args(words, {"encoding", "separator", "header-rows"}, {"summary"});
    if (args.positionals().size() != 1) throw UsageError{"read needs exactly one PATH"};
    const std::optional<int> header_rows = header_rows_option(args);

    Dataset ds;
    try {
        ds = load_single_file(args.positionals()[0], args.option_or("encoding", "utf-8-sig"),
                              args.option_or("separator", "auto"), header_rows);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    if (!args.flag("summary")) {
        print_rows(ds);
        return 0;
    }
    ordered_json out;
    out["headers"] = ds.headers;
    out["row_count"] = ds.rows.rows();
    out["header_rows"] = ds.header_rows.value_or(1);
    print_json_line(dump(out));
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
