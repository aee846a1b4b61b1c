// The archive: entry order, the CSV dialect of its data entries, the form of project.json,
// and archives made to do harm.

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>

#include "core/persist/BundleArchive.h"
#include "support/ErrorText.h"

namespace quorvex::persist {
namespace {

using testing::error_text;

// One entry of a hand-made archive: the name it is stored under and its uncompressed bytes.
struct Entry {
    std::string name;
    std::string bytes;
};

// An archive made with the ZIP library directly, as another tool (or an attacker) would.
std::string zip_of(const std::vector<Entry>& entries) {
    // zip_of builds the archive in memory, adding the entries in the order given with the
    // library's default compression, and returns the finished archive's bytes.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_source_keep adds a reference to the buffer, so zip_close, which writes the archive into
    // it and then releases the archive's own reference, leaves the buffer alive for reading below;
    // the final zip_source_free drops that extra reference.
    zip_source_keep(buffer);
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& e : entries)
        zip_file_add(za, e.name.c_str(), zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0), 0);
    // zip_close is the step that compresses and writes every entry, so a nonzero result means the
    // bytes read out below are not a whole archive.
    EXPECT_EQ(zip_close(za), 0);
    // The buffer is reopened and copied out in 4096-byte chunks; zip_source_read returns 0 at the
    // end and a negative value on error, and either one ends the loop.
    zip_source_open(buffer);
    std::string out;
    char chunk[4096];
    zip_int64_t n = 0;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

// Returns the entry names in the archive's directory order, and checks that each entry is stored
// deflated, so every entry write_bundle_archive makes is held to that method.
std::vector<std::string> entry_names(const std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_t* za =
        zip_open_from_source(zip_source_buffer_create(archive.data(), archive.size(), 0, &error), ZIP_RDONLY, &error);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        names.push_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << names.back();
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(za);
    return names;
}

// The headers and rows are taken exactly as given, so ragged rows and header-less tables reach the
// writer unchanged; every dataset made here has the path "a.csv".
Dataset table(std::vector<std::string> headers, CellTable rows) {
    Dataset ds;
    ds.path = "a.csv";
    ds.headers = std::move(headers);
    ds.rows = std::move(rows);
    return ds;
}

// Gives write_bundle_archive a document whose "datasets" list holds one record per dataset, in the
// same order as the datasets it is passed.
Json doc_for(const std::vector<Dataset>& datasets) {
    Json doc = Json::object();
    doc["datasets"] = Json::array();
    for (const auto& ds : datasets) doc["datasets"].push_back(dataset_to_json(ds));
    return doc;
}

// The first table has a row wider than its two headers and a header " E " with spaces; the
// expected CSV and the read-back drop the third cell "extra" and trim the header to "E". The
// header-less table gets col_0 to col_2 from its widest row, and the short row {"4"} is padded to
// "4,,". Cells holding a comma, a quote or a newline are quoted, with inner quotes doubled.
TEST(BundleArchive, EntriesInOrderAndDataReadBack) {
    const std::vector<Dataset> datasets = {
        table({" E ", "I"}, {{"1", "a,b", "extra"}, {"2", "say \"hi\""}, {"3", "two\nlines"}}),
        table({}, {{"1", "2", "3"}, {"4"}}),
    };
    const std::string archive = write_bundle_archive(doc_for(datasets), datasets, "2024-05-01T13:45:09");
    // Data entries are numbered from 0001 in dataset order, and they come before project.json.
    EXPECT_EQ(entry_names(archive), (std::vector<std::string>{"data/ds_0001.csv", "data/ds_0002.csv", "project.json"}));
    EXPECT_EQ(dataset_csv(datasets[0]), "E,I\n1,\"a,b\"\n2,\"say \"\"hi\"\"\"\n3,\"two\nlines\"\n");
    EXPECT_EQ(dataset_csv(datasets[1]), "col_0,col_1,col_2\n1,2,3\n4,,\n");

    const BundleContents back = read_bundle_bytes(archive);
    EXPECT_TRUE(back.warnings.empty());
    ASSERT_EQ(back.datasets.size(), 2u);
    EXPECT_EQ(back.datasets[0].headers, (std::vector<std::string>{"E", "I"}));
    EXPECT_EQ(back.datasets[0].rows.to_vectors(),
              (std::vector<std::vector<std::string>>{{"1", "a,b"}, {"2", "say \"hi\""}, {"3", "two\nlines"}}));
    EXPECT_EQ(back.datasets[1].headers, (std::vector<std::string>{"col_0", "col_1", "col_2"}));
    // The writer fills in each record's relpath_in_zip with the name of its data entry.
    EXPECT_EQ(back.document["datasets"][1]["relpath_in_zip"], "data/ds_0002.csv");
    // The created_at stamp passed to the writer is stored in the document as its first key.
    EXPECT_EQ(back.document.begin().key(), "created_at");
    EXPECT_EQ(back.document["created_at"], "2024-05-01T13:45:09");
}

TEST(BundleArchive, DocumentTextIsUnescapedWithTwoSpaceIndent) {
    Json doc = Json::object();
    doc["notes"] = {{"user_memo", "電位のメモ"}};
    const std::string archive = write_bundle_archive(doc, {}, "2024-05-01T13:45:09");
    zip_error_t error;
    zip_error_init(&error);
    zip_t* za =
        zip_open_from_source(zip_source_buffer_create(archive.data(), archive.size(), 0, &error), ZIP_RDONLY, &error);
    zip_file_t* f = zip_fopen(za, "project.json", 0);
    char text[256] = {};
    zip_fread(f, text, sizeof text - 1);
    zip_fclose(f);
    zip_discard(za);
    EXPECT_STREQ(
        text,
        "{\n  \"created_at\": \"2024-05-01T13:45:09\",\n  \"notes\": {\n    \"user_memo\": \"電位のメモ\"\n  }\n}");
}

// The archive holds only project.json. The first record names a data entry that is absent, and the
// second record names none. Each one still yields a dataset, with its path kept and no headers or
// rows, plus one warning; the second warning ends with an empty name.
TEST(BundleArchive, MissingDataEntryGivesAnEmptyDatasetAndAWarning) {
    const std::string archive = zip_of({{"project.json", R"({"datasets": [{"path": "/x/a.csv",
        "relpath_in_zip": "data/ds_0009.csv"}, {"path": "b.csv"}]})"}});
    const BundleContents back = read_bundle_bytes(archive);
    ASSERT_EQ(back.datasets.size(), 2u);
    EXPECT_EQ(back.datasets[0].path, "/x/a.csv");
    EXPECT_TRUE(back.datasets[0].headers.empty());
    EXPECT_TRUE(back.datasets[0].rows.empty());
    EXPECT_EQ(back.warnings,
              (std::vector<std::string>{"CSVが見つかりません: data/ds_0009.csv", "CSVが見つかりません: "}));
}

// Patches the uncompressed-size field of the central directory entry (and local header) of
// the only entry of an archive.
std::string with_declared_size(std::string archive, std::uint32_t size) {
    // Finds the central directory header signature and writes size at offset 24, its
    // uncompressed-size field; the loop below does the same for the local file header at offset
    // 22. With a single entry, each signature is expected to occur once.
    for (std::size_t at = 0; (at = archive.find("PK\x01\x02", at)) != std::string::npos; at += 4)
        std::memcpy(archive.data() + at + 24, &size, 4);
    for (std::size_t at = 0; (at = archive.find("PK\x03\x04", at)) != std::string::npos; at += 4)
        std::memcpy(archive.data() + at + 22, &size, 4);
    return archive;
}

TEST(BundleArchive, HostileArchivesAreRefusedWithAReason) {
    // 100 nested arrays, deeper than the 64-level limit named in the expected message.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // 32 << 20 is 33,554,432 bytes of '0', which deflates to very little. As project.json it trips
    // the expanded-size bound; as d.csv next to a small document it trips the compression-ratio
    // check.
    const std::string zeros(std::size_t{32} << 20, '0');
    const std::string small_doc = R"({"datasets": []})";
    // Only the start of each message is compared, so a case may end with detail such as the JSON
    // library's parse error. The "declared beyond bound" message reports the patched value, since
    // 0xF0000000 is 4026531840. The "datasets not a list" message carries no "project.json の読込に失敗"
    // prefix.
    const struct {
        const char* what;
        std::string archive;
        const char* error_start;
    } cases[] = {
        {"not a ZIP", "x,y\n1,2\n", "ZIP 形式のファイルではありません: "},
        {"absolute name", zip_of({{"/etc/passwd", "x"}, {"project.json", "{}"}}),
         "不正なエントリ名があります: /etc/passwd"},
        {"parent folder", zip_of({{"data/../../x.csv", "x"}, {"project.json", "{}"}}),
         "不正なエントリ名があります: data/../../x.csv"},
        {"drive letter", zip_of({{"C:\\x.csv", "x"}, {"project.json", "{}"}}), "不正なエントリ名があります: C:\\x.csv"},
        {"deep nesting", zip_of({{"project.json", deep}}),
         "project.json の読込に失敗: 入れ子が深すぎます（64 段まで）"},
        {"huge document", zip_of({{"project.json", zeros}}), "project.json の読込に失敗: 展開後のサイズが大きすぎます"},
        {"ratio", zip_of({{"project.json", R"({"datasets": [{"relpath_in_zip": "d.csv"}]})"}, {"d.csv", zeros}}),
         "圧縮率が異常です: d.csv"},
        {"declared beyond bound", with_declared_size(zip_of({{"project.json", small_doc}}), 0xF0000000u),
         "project.json の読込に失敗: 展開後のサイズが大きすぎます: project.json (4026531840 バイト)"},
        {"declared smaller than content", with_declared_size(zip_of({{"project.json", small_doc}}), 4),
         "project.json の読込に失敗: 展開後のサイズが宣言と異なります: project.json"},
        {"no project.json", zip_of({{"data/ds_0001.csv", "x\n1\n"}}),
         "project.json の読込に失敗: エントリ project.json がありません"},
        {"broken JSON", zip_of({{"project.json", "{\"a\": "}}),
         "project.json の読込に失敗: [json.exception.parse_error"},
        {"not an object", zip_of({{"project.json", "[1]"}}),
         "project.json の読込に失敗: JSON オブジェクトではありません"},
        {"datasets not a list", zip_of({{"project.json", R"({"datasets": 5})"}}), "datasets: expected a list"},
    };
    for (const auto& c : cases) {
        // Every case has to throw, and the message must begin with error_start; the case's label
        // and the full message are printed when it does not.
        const std::string error = error_text([&] { read_bundle_bytes(c.archive); });
        EXPECT_TRUE(error.starts_with(c.error_start)) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace quorvex::persist
