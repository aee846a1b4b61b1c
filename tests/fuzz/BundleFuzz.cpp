// Bytes as a project file chosen with "プロット読込": the archive is read (entry names, sizes,
// project.json, data entries) and the document applied to a fresh application state. A refusal
// (quorvex::Error) is an ordinary outcome; whatever is accepted must hold together.
//
// Mutated ZIP bytes mostly fail their checksums, so an input whose first byte is odd is not an
// archive but its contents: the text up to the first NUL byte becomes project.json and the
// rest data/ds_0001.csv of a well-formed archive, which carries the fuzzing into the document.

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/app/AppState.h"
#include "core/base/Error.h"
#include "core/persist/BundleArchive.h"
#include "core/persist/SessionBundle.h"

namespace {

namespace persist = quorvex::persist;

// A ZIP holding the two entries, stored as libzip writes it.
std::string archive_of(std::string_view document, std::string_view data) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_file_add(za, "data/ds_0001.csv", zip_source_buffer(za, data.data(), data.size(), 0), 0);
    zip_file_add(za, "project.json", zip_source_buffer(za, document.data(), document.size(), 0), 0);
    FUZZ_CHECK(zip_close(za) == 0);
    std::string out;
    FUZZ_CHECK(zip_source_open(buffer) == 0);
    char chunk[4096];
    zip_int64_t n = 0;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

void check(const persist::BundleContents& contents) {
    FUZZ_CHECK(contents.document.is_object());
    const auto listed = contents.document.find("datasets");
    const std::size_t expected = listed == contents.document.end() || listed->is_null() ? 0 : listed->size();
    FUZZ_CHECK(contents.datasets.size() == expected);
    FUZZ_CHECK(contents.datasets.size() <= persist::kMaxDatasets);
    for (const auto& ds : contents.datasets) persist::dataset_csv(ds);

    quorvex::AppState state;
    try {
        persist::_apply_session_bundle(state, contents.document);
        // What was applied is written again as a document the program reads back.
        quorvex::AppState again;
        persist::_apply_session_bundle(again, persist::_build_session_bundle(state));
    } catch (const quorvex::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string built;
    if (data[0] & 1) {
        const auto nul = bytes.find('\0');
        built = archive_of(bytes.substr(0, nul), nul == std::string_view::npos ? "" : bytes.substr(nul + 1));
        bytes = built;
    }
    try {
        check(persist::read_bundle_bytes(bytes));
    } catch (const quorvex::Error&) {
    }
    return 0;
}
