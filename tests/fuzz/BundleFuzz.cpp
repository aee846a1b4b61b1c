// Bytes as a project file chosen with "プロット読込": the archive is read (entry names, sizes,
// project.json, data entries) and the document applied to a fresh application state. A refusal
// (quorvex::Error) is an ordinary outcome; whatever is accepted must hold together.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "core/app/AppState.h"
#include "core/base/Error.h"
#include "core/persist/BundleArchive.h"
#include "core/persist/SessionBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace persist = quorvex::persist;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    persist::BundleContents contents;
    try {
        contents = persist::read_bundle_bytes(bytes);
    } catch (const quorvex::Error&) {
        return 0;
    }
    FUZZ_CHECK(contents.document.is_object());
    const auto listed = contents.document.find("datasets");
    const std::size_t expected = listed == contents.document.end() || listed->is_null() ? 0 : listed->size();
    FUZZ_CHECK(contents.datasets.size() == expected);
    FUZZ_CHECK(contents.datasets.size() <= persist::kMaxDatasets);
    for (const auto& ds : contents.datasets) persist::dataset_csv(ds);

    quorvex::AppState state;
    try {
        persist::_apply_session_bundle(state, contents.document);
        // What was applied is written again as a document the program can read back.
        quorvex::AppState again;
        persist::_apply_session_bundle(again, persist::_build_session_bundle(state));
    } catch (const quorvex::Error&) {
    }
    return 0;
}
