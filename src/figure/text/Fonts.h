#pragma once

#include "figure/text/TextStyle.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvex::figure::text {

// The process-wide font choices of the plotting library: which family plain text uses when
// a style names none, how negative numbers are written, and which math font set is active.
// Read and written on the GUI thread only.
struct FontSettings {
    QString default_family = QStringLiteral("DejaVu Sans");
    bool unicode_minus = true;
    MathFontSet math_fontset = MathFontSet::DejaVuSans;
};

FontSettings& font_settings();

// Families the font database knows, sorted and without repeats.
QStringList installed_families();
bool is_family_installed(const QString& family);

// Adds a font file to the font database; returns the (first) family it holds, or nothing when
// the file cannot be read as a font.
std::optional<QString> register_font_file(const QString& path);

// The family plain text really gets for a style: the style's own, else the default, else
// DejaVu Sans, skipping names that are not installed.
QString resolve_family(const QString& requested);

// Where Windows keeps the Japanese Gothic font of its own.
inline const QString kWindowsMsGothicFile = QStringLiteral("C:/Windows/Fonts/msgothic.ttc");

// Picks a Japanese default family: "MS Gothic" if installed, else the Windows font file,
// else the first installed of the usual free Japanese families. Always switches the Unicode
// minus off. Returns whether a Japanese family was found.
bool set_ms_gothic_font(const QString& windows_font_file = kWindowsMsGothicFile);

// Sorted installed family names; empty when the font database cannot be read.
QStringList _collect_installed_families();

// The representative families offered in the font chooser, in candidate order, installed only.
QStringList _build_representative_font_list();

// Which math font set suits a text family: sans families get the sans set, serif families the
// serif set; a name that is both or neither gives nothing (keep the current set).
std::optional<MathFontSet> math_fontset_for_family(const QString& family);

// Applies a font-family choice of the user to the font settings: a choice starting with
// "自動" re-runs the Japanese set-up, any other name becomes the default family. Then the math
// font set follows the default family and the Unicode minus is switched off. Returns the
// family labels should be given (empty for an empty choice).
QString select_font_family(const QString& choice);

}  // namespace quorvex::figure::text
