// Bytes as a data file: decoded in one of the encodings users pick, then parsed with one of
// the separator choices and header-row counts, as opening a file does. The first byte picks
// the combination; a read failure (quorvex::Error) is an ordinary outcome, anything else is
// a finding.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <unistd.h>

#include "FuzzCheck.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/TextCodec.h"
#include "core/data/ColumnGuess.h"
#include "core/data/Reader.h"

namespace {

constexpr const char* kEncodings[] = {"utf-8-sig", "utf-8", "cp932", "euc_jp", "latin-1", "utf-16"};
constexpr const char* kSeparators[] = {"auto", "comma(,)", "tab(\t)", "space", ";"};
const std::optional<int> kHeaderRows[] = {std::nullopt, 0, 1, 3, -2};

constexpr std::size_t count(const auto& table) {
    return std::size(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    unsigned mode = data[0];
    const char* encoding = kEncodings[mode % count(kEncodings)];
    mode /= count(kEncodings);
    const std::string separator = kSeparators[mode % count(kSeparators)];
    mode /= count(kSeparators);
    const std::optional<int> header_rows = kHeaderRows[mode % count(kHeaderRows)];

    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // The same bytes as a file, which the reader splits in place: it must give the very
    // dataset (or the very error) that the decoded text gives.
    static const std::string path = "/tmp/quorvex-reader-fuzz-" + std::to_string(::getpid());
    quorvex::write_file_checked(path, bytes);
    std::optional<quorvex::Dataset> in_place;
    try {
        in_place = quorvex::load_single_file(path, encoding, separator, header_rows);
    } catch (const quorvex::Error&) {
    }
    try {
        std::string text = quorvex::decode_text(std::move(bytes), encoding);
        quorvex::normalize_newlines(text);
        const quorvex::Dataset ds = quorvex::parse_data_text(text, separator, header_rows);
        FUZZ_CHECK(in_place && in_place->headers == ds.headers && in_place->rows == ds.rows);
        // Every row reads as wide as the header, whatever was stored.
        FUZZ_CHECK(ds.headers.size() == ds.rows.width());
        std::size_t bytes_seen = 0;
        for (std::size_t r = 0; r < ds.rows.rows(); ++r)
            for (std::size_t c = 0; c < ds.rows.width(); ++c) bytes_seen += ds.rows.cell(r, c).size();
        FUZZ_CHECK(bytes_seen <= text.size());
        const std::string x = quorvex::guess_x_column(ds.headers);
        quorvex::default_y_columns(ds.headers, x);
    } catch (const quorvex::Error&) {
        FUZZ_CHECK(!in_place);
    }
    return 0;
}
