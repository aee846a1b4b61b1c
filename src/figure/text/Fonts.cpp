/*
 * Holds the process-wide font settings and a cached set of installed family names, and answers
 * font questions from them. These are: whether a family is installed, which family a style really
 * gets, which Japanese family becomes the default, and which math font set suits a family.
 * register_font_file adds new families both to the font database and to the cached set, so later
 * lookups see them. select_font_family ties the pieces together: it turns a user's choice into a
 * default family and a matching math font set, and it turns the Unicode minus off.
 */
#include "figure/text/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QSet>

#include <algorithm>
#include <array>

namespace quorvex::figure::text {

namespace {

// Tried in this order by set_ms_gothic_font, after MS Gothic itself and the Windows font file have
// both failed.
constexpr std::array kJapaneseFallbacks = {u"Noto Sans CJK JP", u"Noto Sans JP", u"IPAexGothic"};

// The order here is the order the font chooser shows. A name appearing twice would still be
// offered once, because of the contains check in _build_representative_font_list.
constexpr std::array kRepresentativeCandidates = {u"MS Gothic",
                                                  u"Meiryo",
                                                  u"Yu Gothic",
                                                  u"Hiragino Sans",
                                                  u"Hiragino Kaku Gothic ProN",
                                                  u"Noto Sans CJK JP",
                                                  u"Noto Sans JP",
                                                  u"IPAexGothic",
                                                  u"TakaoGothic",
                                                  u"Times New Roman",
                                                  u"Times",
                                                  u"Cambria",
                                                  u"Georgia",
                                                  u"DejaVu Serif",
                                                  u"Liberation Serif",
                                                  u"Nimbus Roman No9 L",
                                                  u"FreeSerif",
                                                  u"Arial",
                                                  u"Helvetica",
                                                  u"Calibri",
                                                  u"DejaVu Sans",
                                                  u"Liberation Sans",
                                                  u"Nimbus Sans L",
                                                  u"FreeSans"};

// Families whose names do not say "sans" or "serif" but are known to be one or the other.
constexpr std::array kSansFamilies = {u"Noto Sans CJK JP",
                                      u"IPAexGothic",
                                      u"TakaoGothic",
                                      u"Liberation Sans",
                                      u"Arial",
                                      u"Nimbus Sans L",
                                      u"Yu Gothic",
                                      u"Meiryo",
                                      u"DejaVu Sans",
                                      u"Calibri",
                                      u"Helvetica",
                                      u"Noto Sans JP",
                                      u"MS Gothic",
                                      u"Hiragino Kaku Gothic ProN",
                                      u"Hiragino Sans",
                                      u"FreeSans"};
// Unlike the substring tests in math_fontset_for_family, these lists are matched by exact,
// case-sensitive name.
constexpr std::array kSerifFamilies = {u"Times",     u"Liberation Serif", u"Times New Roman",
                                       u"Cambria",   u"DejaVu Serif",     u"Nimbus Roman No9 L",
                                       u"FreeSerif", u"Bookman",          u"Georgia"};

template <std::size_t N>
bool listed(const std::array<const char16_t*, N>& names, const QString& family) {
    return std::any_of(names.begin(), names.end(), [&](const char16_t* n) { return family == QString::fromUtf16(n); });
}

}  // namespace

// A function-local static: it is built on the first call and the same object is returned to every
// caller.
FontSettings& font_settings() {
    static FontSettings settings;
    return settings;
}

// Sorting first puts equal names next to each other. Whichever copy removeDuplicates keeps, the
// result stays sorted.
QStringList installed_families() {
    QStringList families = QFontDatabase::families();
    families.sort();
    families.removeDuplicates();
    return families;
}

namespace {

// Asked for every run of text laid out, so the family names are kept at hand; only
// registering a font file adds to them.
QSet<QString>& family_set() {
    // Filled once, from the families the database knows at the first call. After that, only
    // register_font_file inserts into it.
    static QSet<QString> families = [] {
        const QStringList list = QFontDatabase::families();
        return QSet<QString>(list.begin(), list.end());
    }();
    return families;
}

}  // namespace

// An empty name never counts as installed. That is how resolve_family on an empty request falls
// through to the default family.
bool is_family_installed(const QString& family) {
    return !family.isEmpty() && family_set().contains(family);
}

std::optional<QString> register_font_file(const QString& path) {
    // Qt returns a negative id when the file cannot be loaded as a font.
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return std::nullopt;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return std::nullopt;
    // Every family in the file goes into the cached set, but only the first is returned.
    for (const QString& family : families) family_set().insert(family);
    return families.front();
}

// Example: a request for an uninstalled family, with "MS Gothic" installed as the default, gives
// "MS Gothic". If neither is installed, "DejaVu Sans" is returned without being checked.
QString resolve_family(const QString& requested) {
    if (is_family_installed(requested)) return requested;
    const QString& fallback = font_settings().default_family;
    if (is_family_installed(fallback)) return fallback;
    return QStringLiteral("DejaVu Sans");
}

bool set_ms_gothic_font(const QString& windows_font_file) {
    FontSettings& settings = font_settings();
    settings.unicode_minus = false;  // many Japanese fonts have no U+2212
    if (is_family_installed(QStringLiteral("MS Gothic"))) {
        settings.default_family = QStringLiteral("MS Gothic");
        return true;
    }
    // The Windows file is only tried when it exists. Its family becomes the default only if Qt can
    // read it.
    if (QFile::exists(windows_font_file)) {
        if (const auto family = register_font_file(windows_font_file)) {
            settings.default_family = *family;
            return true;
        }
    }
    for (const char16_t* name : kJapaneseFallbacks) {
        const QString family = QString::fromUtf16(name);
        if (is_family_installed(family)) {
            settings.default_family = family;
            return true;
        }
    }
    // When nothing is found, default_family keeps its previous value, but the Unicode minus has
    // still been switched off.
    return false;
}

QStringList _collect_installed_families() {
    return installed_families();
}

QStringList _build_representative_font_list() {
    const QStringList installed = _collect_installed_families();
    QStringList result;
    for (const char16_t* name : kRepresentativeCandidates) {
        const QString family = QString::fromUtf16(name);
        if (installed.contains(family) && !result.contains(family)) result.push_back(family);
    }
    return result;
}

std::optional<MathFontSet> math_fontset_for_family(const QString& family) {
    const QString lower = family.toLower();
    // Examples: "Noto Sans CJK JP" matches "sans" and gives the sans set. "Georgia" is listed as
    // serif and gives the serif set. A name matching neither test gives nothing.
    const bool sans = lower.contains(u"sans") || listed(kSansFamilies, family);
    const bool serif = lower.contains(u"serif") || listed(kSerifFamilies, family);
    if (sans && !serif) return MathFontSet::DejaVuSans;
    if (serif && !sans) return MathFontSet::DejaVuSerif;
    return std::nullopt;
}

QString select_font_family(const QString& choice) {
    FontSettings& settings = font_settings();
    const QString trimmed = choice.trimmed();
    QString family;
    // When set_ms_gothic_font finds no Japanese family, the default is left as it was, and family
    // is then that earlier default.
    if (trimmed.startsWith(u"自動")) {
        set_ms_gothic_font();
        family = settings.default_family;
    } else if (!trimmed.isEmpty()) {
        family = trimmed;
        settings.default_family = family;
        settings.unicode_minus = false;
    }
    // For an empty choice this looks at the unchanged previous default, so the math set is
    // re-derived without anything else changing.
    if (const auto set = math_fontset_for_family(settings.default_family)) {
        settings.math_fontset = *set;
    }
    // Reached on every path, including an empty choice, so the Unicode minus always ends up off.
    settings.unicode_minus = false;
    return family;
}

}  // namespace quorvex::figure::text
