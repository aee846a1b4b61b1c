/*
 * Reads the selected Gaussian output files into one G16Table. g16_read_text loads each file,
 * decodes it only when needed, normalizes line ends and restores angle-bracket entities.
 * g16_extract_with_counts then parses each text with g16_parse for the requested type and appends
 * all rows in file order. It can also record each file's counts from that same text. Any read or
 * parse error aborts the whole extraction.
 */
#include "core/appendix/G16Extract.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "core/base/Csv.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/TextCodec.h"

namespace quorvex::appendix {
namespace {

// Output pages saved from a browser carry "<" and ">" as entities; turned back in place.
void unescape_angle_brackets(std::string& text) {
    // Compacts in place: each four-byte entity becomes one byte, so the write index never passes
    // the read index. Only "&lt;" and "&gt;" are turned back; "&amp;" and other entities stay as
    // they are.
    std::size_t w = 0;
    for (std::size_t r = 0; r < text.size();) {
        if (text[r] == '&' && r + 3 < text.size() && text[r + 2] == 't' && text[r + 3] == ';' &&
            (text[r + 1] == 'l' || text[r + 1] == 'g')) {
            text[w++] = text[r + 1] == 'l' ? '<' : '>';
            r += 4;
        } else {
            text[w++] = text[r++];
        }
    }
    text.resize(w);
}

// Pure ASCII text reads the same in every encoding the frame offers, so the decoder's
// byte-by-byte pass is only needed when some byte is not ASCII (or the name is another one).
bool decodes_as_itself(const std::string& bytes, std::string_view encoding) {
    std::string name(encoding);
    // Names are compared after lowering and turning '_' into '-', so "Shift_JIS" matches
    // "shift-jis".
    for (char& c : name) c = (c == '_') ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "utf-8" && name != "utf8" && name != "utf-8-sig" && name != "cp932" && name != "shift-jis" &&
        name != "euc-jp")
        return false;
    // ORs the bytes eight at a time; any byte with its top bit set leaves a 0x80 bit in some lane.
    // A UTF-8 byte-order mark is non-ASCII, so "utf-8-sig" files that carry one still go through
    // the decoder.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

std::string or_default(const std::string& value, const char* fallback) {
    return value.empty() ? fallback : value;
}

}  // namespace

G16Request g16_request(const AppendixSettings& s) {
    return {s.ap_g16_files.get(), s.ap_g16_type_var.get(), s.ap_g16_enc_var.get(), s.ap_g16_spin_var.get(),
            s.ap_g16_occ_var.get()};
}

std::string g16_read_text(const std::string& path, std::string_view encoding) {
    std::string text = read_file_bounded(path);
    if (!decodes_as_itself(text, encoding)) text = decode_text(std::move(text), encoding);
    // Each of these passes runs only when the text contains the byte it changes.
    if (text.find('\r') != std::string::npos) normalize_newlines(text);
    if (text.find('&') != std::string::npos) unescape_angle_brackets(text);
    return text;
}

std::string g16_base_name(std::string_view path) {
    // Only '/' separates folders here, so a path written with backslashes stays whole.
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

G16Extraction g16_extract_with_counts(const G16Request& request, bool with_counts) {
    if (request.files.empty()) throw Error("ファイルが選択されていません。");
    const std::string encoding = or_default(request.encoding, "utf-8");
    G16Extraction out;
    G16Table& all = out.table;
    bool first = true;
    for (const std::string& path : request.files) {
        const std::string text = g16_read_text(path, encoding);
        const std::string name = g16_base_name(path);
        G16Table t = g16_parse(request.type, text, name, request.spin, request.occ);
        // Counts are parsed from the text already read, so with_counts adds no second read of the
        // file.
        if (with_counts) out.counts.emplace_back(name, _g16_parse_counts(text));
        // Columns come from the first file only; rows from later files are appended as they are.
        if (first) all.columns = std::move(t.columns);
        first = false;
        all.input_orientation_files.insert(all.input_orientation_files.end(), t.input_orientation_files.begin(),
                                           t.input_orientation_files.end());
        all.rows.insert(all.rows.end(), std::make_move_iterator(t.rows.begin()), std::make_move_iterator(t.rows.end()));
    }
    return out;
}

G16Table g16_extract(const G16Request& request) {
    return g16_extract_with_counts(request, false).table;
}

G16Table _ap_g16_extract_all(const AppendixSettings& s) {
    return g16_extract(g16_request(s));
}

G16Counts _g16_parse_counts_for_file(const AppendixSettings& s, std::string_view fname) {
    for (const std::string& path : s.ap_g16_files.get()) {
        // Only the first path with a matching base name is tried, and a read or parse failure
        // there gives empty counts rather than an error.
        if (g16_base_name(path) != fname) continue;
        try {
            return _g16_parse_counts(g16_read_text(path, or_default(s.ap_g16_enc_var.get(), "utf-8")));
        } catch (const std::exception&) {
            return {};
        }
    }
    return {};
}

std::string g16_table_text(const G16Table& table, char delimiter, std::string_view line_end) {
    CsvWriter writer(delimiter, std::string(line_end));
    // Header first, then each row with its cells rendered by cell_text.
    writer.write_row(table.columns);
    std::vector<std::string> cells;
    for (const auto& row : table.rows) {
        cells.clear();
        for (const G16Cell& c : row) cells.push_back(cell_text(c));
        writer.write_row(cells);
    }
    return writer.take();
}

}  // namespace quorvex::appendix
