// quorvex-cli read: a data file as the Files tab reads it, as JSON.

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/base/Error.h"
#include "core/data/HeaderEstimate.h"
#include "core/data/Reader.h"

namespace quorvex::cli {
namespace {

using nlohmann::ordered_json;

std::string dump(const ordered_json& j) {
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The separator mode in the words of the separator choices.
const char* separator_name(const std::string& separator) {
    if (separator == ",") return "comma";
    if (separator == "\t") return "tab";
    return "space";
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
    const HeaderRowsOption header_rows = header_rows_option(args, 0);
    const std::string& path = args.positionals()[0];
    const std::string encoding = args.option_or("encoding", "utf-8-sig");
    const std::string separator = args.option_or("separator", "auto");

    Dataset ds;
    ReadInfo info;
    int estimate = 0;
    try {
        ds = header_rows.estimate ? load_with_estimated_header(path, encoding, separator, {}, &info)
                                  : load_single_file(path, encoding, separator, header_rows.count, {}, &info);
        if (args.flag("summary"))
            estimate =
                header_rows.estimate ? ds.header_rows.value_or(0) : estimate_header_rows(path, encoding, separator);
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
    out["separator"] = separator_name(info.separator);
    out["header_rows_estimate"] = estimate;
    print_json_line(dump(out));
    return 0;
}

const CommandRegistration registration{{
    "read",
    "read PATH [--encoding E] [--separator S] [--header-rows N|auto] [--summary]",
    "Read a data file as the Files tab does and print its headers and cells as JSON; auto uses the estimated "
    "header-row count.",
    run_read,
}};

}  // namespace
}  // namespace quorvex::cli
