#pragma once
// The project archive (.quorvexz): a ZIP with one CSV entry per dataset, "data/ds_0001.csv",
// ..., followed by "project.json". Archives are files people send each other, so reading one
// trusts nothing in it: every entry name, size and compression ratio is checked before a byte
// is inflated, and nothing in it is ever written to the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileIo.h"
#include "core/data/Dataset.h"
#include "core/persist/SessionBundle.h"

namespace quorvex::persist {

// Bounds of what an archive may ask to be inflated. A data entry may be as large as a data
// file the program reads; all entries together no larger; project.json holds settings and
// text only. Above kRatioCheckBytes an entry must not have shrunk more than kMaxCompressionRatio
// times: measured data deflates by a factor of a few, a crafted entry by a thousand.
inline constexpr std::uint64_t kMaxEntryBytes = kMaxInputFileBytes;
inline constexpr std::uint64_t kMaxTotalBytes = kMaxInputFileBytes;
inline constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kRatioCheckBytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kMaxCompressionRatio = 200;
inline constexpr int kMaxDocumentDepth = 64;
inline constexpr std::size_t kMaxDatasets = 10000;

// The CSV entry of a dataset: comma-separated, quoted only where needed, every line ending
// with LF; the header names stripped (or "col_0", ... for a dataset without names, as many as
// its longest row), every row padded or cut to the header count.
std::string dataset_csv(const Dataset& ds);
// Headers and rows from an entry's text: the first line the headers, every further line a
// row as it stands.
void read_dataset_csv(std::string_view text, Dataset& into);

// "data/ds_0001.csv" for position 1 (four digits at least).
std::string dataset_entry_name(std::size_t position);

// The archive's bytes. Each dataset's "relpath_in_zip" is set in the document, which is
// written last with "created_at" first. Entries are deflated.
std::string write_bundle_archive(Json document, const std::vector<Dataset>& datasets, const std::string& created_at);

struct BundleContents {
    Json document;
    std::vector<Dataset> datasets;      // in the document's order, headers and rows from the archive
    std::vector<std::string> warnings;  // "CSVが見つかりません: {relpath}" for each missing entry
};

// Reads an archive from a file or from bytes; throws quorvex::Error with the detail of the
// first problem (not a ZIP, an unsafe entry name, an absurd size, a broken project.json, ...).
BundleContents read_bundle_archive(const std::string& path);
BundleContents read_bundle_bytes(std::string_view bytes);

// Local date and time to the second, "2024-05-01T13:45:09".
std::string local_timestamp();

}  // namespace quorvex::persist
