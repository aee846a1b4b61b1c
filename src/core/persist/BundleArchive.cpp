/*
 * Builds and reads the project archive entirely in memory through libzip. Writing turns each
 * dataset into a CSV entry under data/ and adds project.json last, and every entry string stays
 * alive until zip_close reads it. Reading wraps a file or byte buffer in a zip source and hands it
 * to ArchiveReader, whose constructor rejects the archive if any entry name is unsafe. Each read
 * then checks the entry's declared size, the running total and the compression ratio before
 * inflating. read_contents must read project.json first, because its datasets list names the CSV
 * entries to read and gives each dataset's fields.
 */
#include "core/persist/BundleArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "core/base/Csv.h"
#include "core/base/Error.h"
#include "core/base/Unicode.h"

namespace quorvex::persist {
namespace {

// The writer adds this entry under this exact name, and the reader finds it by the same exact
// name.
constexpr const char* kDocumentEntry = "project.json";

// ---- writing ----------------------------------------------------------------------------

void append_cell(std::string& out, std::string_view cell) {
    // Cells with no comma, quote, CR or LF are written bare. Any other cell is wrapped in quotes
    // with each inner quote doubled, so a"b becomes "a""b".
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Named headers are trimmed and kept. A dataset without names gets as many col_N names as its
// longest row has stored cells, so rows of 2 and 3 cells give col_0, col_1, col_2. With no rows at
// all, there are no headers.
std::vector<std::string> written_headers(const Dataset& ds) {
    std::vector<std::string> headers;
    if (!ds.headers.empty()) {
        for (const auto& h : ds.headers) headers.emplace_back(unicode::trim(h));
        return headers;
    }
    std::size_t longest = 0;
    for (std::size_t r = 0; r < ds.rows.rows(); ++r) longest = std::max(longest, ds.rows.stored_cells(r));
    for (std::size_t c = 0; c < longest; ++c) headers.push_back(fmt::format("col_{}", c));
    return headers;
}

// Owns a zip_error_t for its scope, initialised on construction and finalised on destruction.
struct ZipError {
    zip_error_t error;
    ZipError() { zip_error_init(&error); }
    ~ZipError() { zip_error_fini(&error); }
    std::string text() { return zip_error_strerror(&error); }
};

// zip_discard drops the archive without writing it, so an exception before zip_close abandons the
// partly built archive.
struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// With freep 0 the source points into bytes rather than owning them, so the string must outlive
// zip_close. If zip_file_add fails, the archive has not taken the source, so it is freed here; on
// success the archive owns it.
void add_entry(zip_t* za, const std::string& name, const std::string& bytes) {
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (!src) throw Error(fmt::format("{}: {}", name, zip_strerror(za)));
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        throw Error(fmt::format("{}: {}", name, zip_strerror(za)));
    }
    // Level 1: numeric text shrinks nearly as much as at the default level, several times faster.
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0)
        throw Error(fmt::format("{}: {}", name, zip_strerror(za)));
}

// Reads the buffer source back after the archive is written into it. When the source reports its
// size the string is reserved once, then filled in 64 KiB chunks. The source is closed before a
// read error is thrown.
std::string source_bytes(zip_source_t* src) {
    if (zip_source_open(src) != 0) throw Error(zip_error_strerror(zip_source_error(src)));
    std::string out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(src, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) out.reserve(st.size);
    char buffer[1 << 16];
    zip_int64_t n = 0;
    while ((n = zip_source_read(src, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    const bool failed = n < 0;
    zip_source_close(src);
    if (failed) throw Error(zip_error_strerror(zip_source_error(src)));
    return out;
}

// ---- reading ----------------------------------------------------------------------------

// Absolute names, drive letters and ".." parts could point outside any folder an archive
// tool extracts into; a project never has them, so their presence marks a crafted file.
bool unsafe_name(std::string_view name) {
    // An empty name, or one starting with either slash, is refused.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    // A second character of ':' marks a drive letter, as in C:x.
    if (name.size() >= 2 && name[1] == ':') return true;
    std::size_t start = 0;
    // The loop runs while start <= size, so the part after a trailing separator is also examined.
    // "a/../b" splits into a, .., b and is refused, while "a..b" is one part and passes.
    while (start <= name.size()) {
        const auto end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// Owns the open archive and the total of bytes inflated by all its reads, so the total limit
// applies across entries.
class ArchiveReader {
public:
    explicit ArchiveReader(zip_source_t* src) {
        ZipError error;
        // ZIP_CHECKCONS asks libzip for extra consistency checks when the archive is opened. On
        // failure zip_open_from_source has not taken the source, so it is freed here.
        zip_.reset(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error.error));
        if (!zip_) {
            zip_source_free(src);
            // A file that is not a ZIP at all gets its own message, separate from other open
            // failures.
            if (zip_error_code_zip(&error.error) == ZIP_ER_NOZIP)
                throw Error("ZIP 形式のファイルではありません: " + error.text());
            throw Error("アーカイブを開けません: " + error.text());
        }
        // Every name is checked before any entry is read, so one bad name refuses the whole
        // archive.
        const zip_int64_t count = zip_get_num_entries(zip_.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(zip_.get(), static_cast<zip_uint64_t>(i), 0);
            if (!name) throw Error(zip_strerror(zip_.get()));
            if (unsafe_name(name)) throw Error(fmt::format("不正なエントリ名があります: {}", name));
        }
    }

    // The entry's bytes, or nothing when there is no such entry.
    std::optional<std::string> read(const std::string& name, std::uint64_t limit) {
        // With flags 0 the name must match the stored name in full, case included.
        const zip_int64_t index = zip_name_locate(zip_.get(), name.c_str(), 0);
        if (index < 0) return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0)
            throw Error(fmt::format("{}: {}", name, zip_strerror(zip_.get())));
        // The sizes are checked before the entry is opened, so nothing is inflated from an entry
        // that fails.
        check_declared(name, st, limit);
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
            zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(index), 0), zip_fclose);
        if (!file) throw Error(fmt::format("{}: {}", name, zip_strerror(zip_.get())));
        // The buffer is sized to the declared size. zip_fread is called until it is full or
        // zip_fread returns 0.
        std::string bytes(static_cast<std::size_t>(st.size), '\0');
        std::size_t used = 0;
        while (used < bytes.size()) {
            const zip_int64_t n = zip_fread(file.get(), bytes.data() + used, bytes.size() - used);
            if (n < 0) throw Error(fmt::format("{}: {}", name, zip_file_strerror(file.get())));
            if (n == 0) break;
            used += static_cast<std::size_t>(n);
        }
        // The stored size is the entry's own claim: an entry that inflates to more or less
        // than it said is refused rather than trusted.
        char extra = 0;
        // Reading one more byte catches an entry that inflates past its claim, and the used count
        // catches one that falls short. Either case is refused.
        if (used != bytes.size() || zip_fread(file.get(), &extra, 1) != 0)
            throw Error(fmt::format("展開後のサイズが宣言と異なります: {}", name));
        // The total grows only after a complete read, so the next check_declared counts this
        // entry.
        total_ += used;
        return bytes;
    }

private:
    // Both sizes must be known. The declared size must fit the caller's limit, and with the
    // earlier reads it must fit kMaxTotalBytes. The ratio rule works on integer division: a 32 MiB
    // entry gives 33554432 / 200 = 167772, so a compressed size of 100 KiB (102400) is refused and
    // 200 KiB passes. Entries at or below kRatioCheckBytes skip the ratio rule.
    void check_declared(const std::string& name, const zip_stat_t& st, std::uint64_t limit) const {
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            throw Error(fmt::format("エントリの大きさが分かりません: {}", name));
        if (st.size > limit || total_ + st.size > kMaxTotalBytes)
            throw Error(fmt::format("展開後のサイズが大きすぎます: {} ({} バイト)", name, st.size));
        if (st.size > kRatioCheckBytes && st.size / kMaxCompressionRatio > st.comp_size)
            throw Error(fmt::format("圧縮率が異常です: {} ({} バイトから {} バイト)", name, st.comp_size, st.size));
    }

    ZipPtr zip_;
    std::uint64_t total_ = 0;
};

// nlohmann's parse callback sees each value's nesting depth. Throwing from it aborts the parse,
// and returning true keeps every value.
Json parse_document(const std::string& text) {
    // Nesting is bounded before the tree is built: a settings document is a few levels deep,
    // and a crafted one millions of levels deep would exhaust the stack or the memory.
    const auto limit_depth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDocumentDepth) throw Error(fmt::format("入れ子が深すぎます（{} 段まで）", kMaxDocumentDepth));
        return true;
    };
    return Json::parse(text, limit_depth);
}

// Every failure, including a missing entry or a top level that is not an object, is rethrown with
// one prefix naming project.json.
Json read_document(ArchiveReader& archive) {
    try {
        const auto text = archive.read(kDocumentEntry, kMaxDocumentBytes);
        if (!text) throw Error("エントリ project.json がありません");
        Json doc = parse_document(*text);
        if (!doc.is_object()) throw Error("JSON オブジェクトではありません");
        return doc;
    } catch (const std::exception& e) {
        throw Error(fmt::format("project.json の読込に失敗: {}", e.what()));
    }
}

// When datasets is absent or null, the document comes back with no datasets. Otherwise each entry
// becomes a Dataset in list order. An entry whose CSV cannot be found is kept with the fields from
// dataset_from_json and produces a warning instead of an error.
BundleContents read_contents(ArchiveReader& archive) {
    BundleContents out;
    out.document = read_document(archive);
    const auto list = out.document.find("datasets");
    if (list == out.document.end() || list->is_null()) return out;
    if (!list->is_array()) throw Error("datasets: expected a list");
    if (list->size() > kMaxDatasets)
        throw Error(fmt::format("データセットが多すぎます: {} 件（{} 件まで）", list->size(), kMaxDatasets));
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        Dataset ds = dataset_from_json(entry, fmt::format("datasets[{}]", i));
        std::optional<std::string> text;
        std::string relpath;
        if (const auto it = entry.find("relpath_in_zip"); it != entry.end() && !it->is_null()) {
            // A relpath that is not text is written as JSON into the warning, and no entry is read
            // for it.
            relpath = it->is_string() ? it->get<std::string>() : it->dump();
            if (it->is_string()) text = archive.read(relpath, kMaxEntryBytes);
        }
        if (text) {
            read_dataset_csv(*text, ds);
        } else {
            out.warnings.push_back("CSVが見つかりません: " + relpath);
        }
        out.datasets.push_back(std::move(ds));
    }
    return out;
}

}  // namespace

// The text is reserved to the table's memory size up front. Each row writes exactly one cell per
// header, so cells past the header count are left out.
std::string dataset_csv(const Dataset& ds) {
    const std::vector<std::string> headers = written_headers(ds);
    std::string out;
    out.reserve(ds.rows.memory_bytes());
    for (std::size_t c = 0; c < headers.size(); ++c) {
        if (c) out += ',';
        append_cell(out, headers[c]);
    }
    out += '\n';
    for (std::size_t r = 0; r < ds.rows.rows(); ++r) {
        for (std::size_t c = 0; c < headers.size(); ++c) {
            if (c) out += ',';
            append_cell(out, ds.rows.cell(r, c));
        }
        out += '\n';
    }
    return out;
}

// Clears the dataset first, so an empty text leaves no headers and no rows. Rows are appended as
// read, whatever their cell count.
void read_dataset_csv(std::string_view text, Dataset& into) {
    into.headers.clear();
    into.rows = CellTable();
    CsvReader reader(text, ',');
    CsvRecord record;
    if (!reader.next(record)) return;
    into.headers = record.to_strings();
    // The cells take less than the entry's text (no delimiters, quotes or line ends), so one
    // reservation holds them; shrinking afterwards would copy the whole table once more at
    // the moment memory is fullest.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // Each LF counts as a line, the header included. For 1000 bytes with 11 LFs and 3 headers,
    // this reserves 1000 bytes, 33 cells and 11 rows.
    into.rows.reserve(text.size(), lines * std::max<std::size_t>(into.headers.size(), 1), lines);
    while (reader.next(record)) {
        into.rows.begin_row();
        for (std::size_t c = 0; c < record.size(); ++c) into.rows.append_cell(record[c]);
    }
}

// {:04} pads with zeros to at least four digits, so position 12345 gives data/ds_12345.csv.
std::string dataset_entry_name(std::size_t position) {
    return fmt::format("data/ds_{:04}.csv", position);
}

// Positions start at 1. relpath_in_zip is set only where the document's datasets list has an entry
// at that index. created_at is inserted first, and a created_at already in the document overwrites
// its value. The document is dumped with two-space indent, non-ASCII kept as is, and invalid UTF-8
// replaced rather than thrown on.
std::string write_bundle_archive(Json document, const std::vector<Dataset>& datasets, const std::string& created_at) {
    ZipError error;
    SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error.error));
    if (!buffer) throw Error(error.text());
    // Without this extra reference, zip_close would free the buffer together with the archive.
    // SourcePtr drops the extra reference when the function returns.
    zip_source_keep(buffer.get());  // the archive's bytes stay after the archive is closed
    ZipPtr za(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error.error));
    if (!za) {
        zip_source_free(buffer.get());  // the reference the archive did not take
        throw Error(error.text());
    }
    // libzip reads the entries' bytes only when the archive is closed, so they live until then.
    std::vector<std::string> entries;
    entries.reserve(datasets.size() + 1);
    const auto listed = document.find("datasets");
    const bool has_list = listed != document.end() && listed->is_array();
    for (std::size_t i = 0; i < datasets.size(); ++i) {
        const std::string name = dataset_entry_name(i + 1);
        entries.push_back(dataset_csv(datasets[i]));
        add_entry(za.get(), name, entries.back());
        if (has_list && i < listed->size()) (*listed)[i]["relpath_in_zip"] = name;
    }
    Json out = Json::object();
    out["created_at"] = created_at;
    for (auto& [key, value] : document.items()) out[key] = std::move(value);
    entries.push_back(out.dump(2, ' ', false, Json::error_handler_t::replace));
    add_entry(za.get(), kDocumentEntry, entries.back());
    // On failure the archive is still open, and ZipPtr discards it.
    if (zip_close(za.get()) != 0) throw Error(zip_strerror(za.get()));
    // A successful zip_close has already freed the archive, so the pointer is released rather than
    // discarded.
    za.release();
    return source_bytes(buffer.get());
}

BundleContents read_bundle_archive(const std::string& path) {
    ZipError error;
    // Start 0 with length -1 takes the whole file. ArchiveReader takes ownership of the source.
    zip_source_t* src = zip_source_file_create(path.c_str(), 0, -1, &error.error);
    if (!src) throw Error(error.text());
    ArchiveReader archive(src);
    return read_contents(archive);
}

BundleContents read_bundle_bytes(std::string_view bytes) {
    ZipError error;
    // The source points at the caller's bytes without owning them. The whole read finishes inside
    // this call, while they are still valid.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error.error);
    if (!src) throw Error(error.text());
    ArchiveReader archive(src);
    return read_contents(archive);
}

// localtime_r fills the local broken-down time. The formatted text is 19 characters, which fits
// the 32-byte buffer.
std::string local_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace quorvex::persist
