/*
 * Exercises extraction from Gaussian 16 output files. Rows from all selected files are joined
 * under the first file's columns, and any failure aborts the whole extraction. Bytes that fail to
 * decode are dropped, CRLF endings and HTML entities are handled, electron counts are found by
 * file name, and tables are rendered as delimited text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "G16Support.h"
#include "core/base/Error.h"

namespace quorvex::appendix {
namespace {

using namespace testing;

// Writes raw bytes to a named file in the temp directory and returns its path; the file is not
// removed afterwards.
std::string write_temp(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Returns the Error text from the extraction, or "no failure" when it succeeds.
std::string failure_of(const G16Request& r) {
    try {
        g16_extract(r);
    } catch (const Error& e) {
        return e.what();
    }
    return "no failure";
}

TEST(G16Extract, RowsOfAllFilesInSelectionOrderUnderTheFirstFilesColumns) {
    AppendixSettings s;
    s.ap_g16_files.set({fixture_path("h2o_opt_freq.log"), fixture_path("radical_td.log")});
    // Surrounding spaces in the type are trimmed, and an empty encoding is accepted.
    s.ap_g16_type_var.set("  Geometry ");
    s.ap_g16_enc_var.set("");
    const G16Table t = _ap_g16_extract_all(s);
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "atom_index", "element", "x", "y", "z"}));
    const Lines rows = lines(t);
    // The 7 rows are 3 atoms from h2o_opt_freq.log and 4 from radical_td.log, kept in selection
    // order.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], "h2o_opt_freq.log,1,O,0,0,0.119763");
    EXPECT_EQ(rows[3], "radical_td.log,1,C,0,0,0");
    EXPECT_EQ(rows[6], "radical_td.log,4,H,0,-0.934441,-0.5395");

    // An empty type falls back to orbital energies, and the beta filter leaves 11 rows for the
    // radical.
    s.ap_g16_type_var.set("");  // orbital energies by default, with the spin filter applied
    s.ap_g16_spin_var.set("beta");
    s.ap_g16_files.set({fixture_path("radical_td.log")});
    EXPECT_EQ(lines(_ap_g16_extract_all(s)).size(), 11u);
}

TEST(G16Extract, FailuresAbortTheWholeExtraction) {
    EXPECT_EQ(failure_of({}), "ファイルが選択されていません。");
    // h2o_opt_freq.log has this block but benzene_nmr.log does not, so the whole request fails.
    EXPECT_EQ(failure_of({{fixture_path("h2o_opt_freq.log"), fixture_path("benzene_nmr.log")}, "Geometry", "", "", ""}),
              "Standard orientation の最終ブロックが見つかりませんでした。");
    EXPECT_EQ(failure_of({{fixture_path("h2o_opt_freq.log")}, "IR", "", "", ""}), "未対応の抽出タイプ: IR");
    // The missing-file failure passes on the system's own error text.
    EXPECT_NE(failure_of({{fixture_path("missing.log")}, "NMR", "", "", ""}).find("No such file"), std::string::npos);
    // Only regular files are read: a device or a pipe could stream without end.
    EXPECT_EQ(failure_of({{fixture_path("benzene_nmr.log"), "/dev/zero"}, "NMR", "", "", ""}),
              "not a regular file: '/dev/zero'");
    EXPECT_EQ(failure_of({{fixture_path("h2o_opt_freq.log")}, "NMR", "no-such-encoding", "", ""}),
              "unknown encoding: no-such-encoding");
}

TEST(G16Extract, UndecodableBytesDroppedLineEndsAndEntitiesRestored) {
    const std::string path = write_temp("quorvex-g16-entities.log",
                                        " Excited State   1:  Singlet-A  3.\xff"
                                        "25 eV  381.50 nm  f=0.1000  &lt;S**2&gt;=0.000\r\n"
                                        "      12 -&gt; 13   0.70\r\n");
    // The undecodable byte is dropped, joining "3." and "25" into 3.25. The entities become "<"
    // and ">", the CRLF endings are removed, and 381.50 prints as 381.5.
    const G16Table t = g16_extract({{path}, "TD-DFT", "utf-8", "", ""});
    EXPECT_EQ(lines(t), (Lines{"quorvex-g16-entities.log,1,3.25,381.5,0.1,12 -> 13 0.70"}));

    // A Shift_JIS comment read as cp932 survives; read as UTF-8 its bytes are dropped.
    const std::string sjis =
        write_temp("quorvex-g16-sjis.log", " \x83\x65\x83\x58\x83\x67\n 1  C  Isotropic = 1.5  Anisotropy = 2\n");
    EXPECT_EQ(lines(g16_extract({{sjis}, "NMR", "cp932", "", ""})), (Lines{"quorvex-g16-sjis.log,1,C,1.5,2"}));
    // Three katakana take 3 UTF-8 bytes each, so a space plus 9 bytes is the first 10 bytes.
    EXPECT_EQ(g16_read_text(sjis, "cp932").substr(0, 10), " テスト");
    // Read as UTF-8, the bytes that are not valid are dropped and only the ASCII ones remain.
    EXPECT_EQ(g16_read_text(sjis, "utf-8").substr(0, 3), " e\x58");
}

TEST(G16Extract, CountsOfTheFirstSelectedFileWithThatName) {
    const std::string path = write_temp("quorvex-g16-counts.log", " Number of Alpha Electrons = 7\n");
    AppendixSettings s;
    s.ap_g16_files.set({fixture_path("radical_td.log"), path, "/nowhere/quorvex-g16-gone.log"});
    // The first selected file with the matching base name is read. A file with no count line, a
    // missing file and an unselected name all give an empty count rather than an error.
    EXPECT_EQ(_g16_parse_counts_for_file(s, "quorvex-g16-counts.log").na, 7);
    EXPECT_FALSE(_g16_parse_counts_for_file(s, "radical_td.log").na.has_value());
    EXPECT_FALSE(_g16_parse_counts_for_file(s, "quorvex-g16-gone.log").na.has_value());
    EXPECT_FALSE(_g16_parse_counts_for_file(s, "other.log").na.has_value());
}

TEST(G16Extract, TableAsDelimitedText) {
    G16Table t{{"file", "state", "transition"},
               {{std::string("a,b.log"), 3LL, std::string("1 -> 2 0.50; 3 -> 4 0.10")}}};
    // Only the comma-delimited form quotes the field that contains a comma. The integer cell
    // prints as 3, and the line ending passed in ends every line, the last included.
    EXPECT_EQ(g16_table_text(t, ',', "\n"), "file,state,transition\n\"a,b.log\",3,1 -> 2 0.50; 3 -> 4 0.10\n");
    EXPECT_EQ(g16_table_text(t, '\t', "\r\n"), "file\tstate\ttransition\r\na,b.log\t3\t1 -> 2 0.50; 3 -> 4 0.10\r\n");
    EXPECT_EQ(g16_base_name("/a/b/c.out"), "c.out");
    EXPECT_EQ(g16_base_name("c.out"), "c.out");
}

}  // namespace
}  // namespace quorvex::appendix
