#pragma once
// The Gaussian 16 extraction of the Appendix tab: the selected files read, decoded and
// parsed into one table.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/appendix/AppendixSettings.h"
#include "core/appendix/G16Parsers.h"

namespace quorvex::appendix {

// What one extraction reads; empty texts mean the defaults ("MO Levels", "utf-8", ...).
struct G16Request {
    std::vector<std::string> files;
    std::string type;
    std::string encoding;
    std::string spin;
    std::string occ;
};

G16Request g16_request(const AppendixSettings& s);

// An extraction with, when asked for, the counts of every file read on the way (the MO
// listing and diagram need them; reading a large output a second time would double the wait).
struct G16Extraction {
    G16Table table;
    std::vector<std::pair<std::string, G16Counts>> counts;  // base name and counts, in file order
};
G16Extraction g16_extract_with_counts(const G16Request& request, bool with_counts);

// The whole file as text: decoded with undecodable bytes dropped, line ends made "\n", and
// "&lt;" / "&gt;" turned back into "<" / ">". Throws Error with the reason when the file
// cannot be read, is not a regular file or is larger than the input bound (2 GiB).
std::string g16_read_text(const std::string& path, std::string_view encoding);

// Base name of a path: the file name with its extension, without folders.
std::string g16_base_name(std::string_view path);

// Rows of every file in order, the columns of the first; throws Error with the first
// parser's message (no partial table).
G16Table g16_extract(const G16Request& request);
G16Table _ap_g16_extract_all(const AppendixSettings& s);

// Counts of the first selected file with this base name; empty when there is none or it
// cannot be read.
G16Counts _g16_parse_counts_for_file(const AppendixSettings& s, std::string_view fname);

// The table as delimited text with its header, cells quoted only when needed.
std::string g16_table_text(const G16Table& table, char delimiter, std::string_view line_end);

}  // namespace quorvex::appendix
