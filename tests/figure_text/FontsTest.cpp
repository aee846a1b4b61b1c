/*
 * Tests the process-wide font settings inside an offscreen GUI application. It checks the sorted
 * list of installed families, and that the representative list keeps candidate order and only
 * installed families. The Japanese set-up either registers the given font file's own family or
 * falls back to Noto Sans CJK JP. The math font set follows hints in the family name, and
 * resolve_family falls back to a default. The expectations need the DejaVu and Noto Sans CJK JP
 * fonts installed.
 */
#include "figure/text/Fonts.h"

#include "figure_text/GuiApp.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

namespace quorvex::figure::text {
namespace {

// The font settings are process-wide: every test starts from and restores the defaults.
class FontsTest : public ::testing::Test {
protected:
    // Fonts can only be queried once a GUI application exists, so it is created once for the whole
    // suite.
    static void SetUpTestSuite() { testing::ensure_gui_app(); }
    // The settings are reset before and after each test, so no test sees another's family or math
    // set.
    void SetUp() override { font_settings() = FontSettings{}; }
    void TearDown() override { font_settings() = FontSettings{}; }
};

// A path that cannot exist, so the Japanese set-up has no file to register and must fall back.
const QString kNoWindowsFont = QStringLiteral("/nonexistent/msgothic.ttc");

TEST_F(FontsTest, InstalledFamiliesAreSortedAndKnowTheProjectFonts) {
    const QStringList families = _collect_installed_families();
    QStringList sorted = families;
    sorted.sort();
    EXPECT_EQ(families, sorted);
    EXPECT_TRUE(families.contains("DejaVu Sans"));
    EXPECT_TRUE(families.contains("Noto Sans CJK JP"));
}

TEST_F(FontsTest, RepresentativeListKeepsCandidateOrderAndInstalledOnly) {
    const QStringList list = _build_representative_font_list();
    const QStringList installed = _collect_installed_families();
    for (const QString& family : list) EXPECT_TRUE(installed.contains(family)) << family.toStdString();
    EXPECT_FALSE(list.contains("MS Gothic"));
    EXPECT_LT(list.indexOf("Noto Sans CJK JP"), list.indexOf("DejaVu Serif"));
    EXPECT_LT(list.indexOf("DejaVu Serif"), list.indexOf("DejaVu Sans"));
    EXPECT_GE(list.indexOf("Noto Sans CJK JP"), 0);
    QStringList unique = list;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST_F(FontsTest, JapaneseSetupPicksTheFirstFreeJapaneseFamily) {
    // Besides choosing the family, the set-up turns the unicode minus off.
    EXPECT_TRUE(set_ms_gothic_font(kNoWindowsFont));
    EXPECT_EQ(font_settings().default_family, "Noto Sans CJK JP");
    EXPECT_FALSE(font_settings().unicode_minus);
}

TEST_F(FontsTest, JapaneseSetupRegistersTheWindowsFontFile) {
    // Any readable font file stands in for the Windows one; its own family name is used.
    EXPECT_TRUE(set_ms_gothic_font("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    EXPECT_EQ(font_settings().default_family, "DejaVu Serif");
}

TEST_F(FontsTest, AFileThatIsNoFontRegistersNothing) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("not a font");
    file.close();
    // A file holding text yields an empty optional rather than a family.
    EXPECT_FALSE(register_font_file(file.fileName()).has_value());
    // ... and the Japanese set-up falls through to the installed families.
    EXPECT_TRUE(set_ms_gothic_font(file.fileName()));
    EXPECT_EQ(font_settings().default_family, "Noto Sans CJK JP");
}

TEST_F(FontsTest, MathFontSetFollowsTheFamilyName) {
    const struct {
        const char* family;
        std::optional<MathFontSet> set;
    } cases[] = {
        {"Times New Roman", MathFontSet::DejaVuSerif},
        {"Arial", MathFontSet::DejaVuSans},
        {"Georgia", MathFontSet::DejaVuSerif},
        {"MS Gothic", MathFontSet::DejaVuSans},
        {"Noto Serif CJK JP", MathFontSet::DejaVuSerif},
        {"Noto Sans CJK JP", MathFontSet::DejaVuSans},
        {"Comic Neue", std::nullopt},
        {"Sans Serif", std::nullopt},
        {"Bookman", MathFontSet::DejaVuSerif},
    };
    // Serif names, including Georgia and Bookman, map to DejaVuSerif, and Arial and the Gothic or
    // Sans CJK names to DejaVuSans. Comic Neue and Sans Serif give no set.
    for (const auto& c : cases) EXPECT_EQ(math_fontset_for_family(c.family), c.set) << c.family;
}

TEST_F(FontsTest, ChoosingAFamilyMovesTheMathFontSet) {
    EXPECT_EQ(select_font_family("Times New Roman"), "Times New Roman");
    EXPECT_EQ(font_settings().default_family, "Times New Roman");
    EXPECT_EQ(font_settings().math_fontset, MathFontSet::DejaVuSerif);
    EXPECT_FALSE(font_settings().unicode_minus);

    // Surrounding spaces are trimmed before the family is stored.
    select_font_family(" Arial ");
    EXPECT_EQ(font_settings().default_family, "Arial");
    EXPECT_EQ(font_settings().math_fontset, MathFontSet::DejaVuSans);

    // A name with no hint leaves the earlier math set in place.
    select_font_family("Comic Neue");  // neither hint: the set stays
    EXPECT_EQ(font_settings().math_fontset, MathFontSet::DejaVuSans);

    select_font_family("Georgia");
    // This label resolves to Noto Sans CJK JP, which moves the math set from serif, after Georgia,
    // to sans.
    EXPECT_EQ(select_font_family("自動（推奨）"), "Noto Sans CJK JP");
    EXPECT_EQ(font_settings().math_fontset, MathFontSet::DejaVuSans);
}

TEST_F(FontsTest, FamiliesNotInstalledResolveToTheDefault) {
    font_settings().default_family = "DejaVu Serif";
    // A family that is not installed, or an empty name, resolves to the default family.
    EXPECT_EQ(resolve_family("Yu Gothic"), "DejaVu Serif");
    EXPECT_EQ(resolve_family(""), "DejaVu Serif");
    EXPECT_EQ(resolve_family("Noto Sans CJK JP"), "Noto Sans CJK JP");
    font_settings().default_family = "Times New Roman";
    // When the default is Times New Roman, an uninstalled name resolves to DejaVu Sans instead of
    // the default.
    EXPECT_EQ(resolve_family("Yu Gothic"), "DejaVu Sans");
}

}  // namespace
}  // namespace quorvex::figure::text
