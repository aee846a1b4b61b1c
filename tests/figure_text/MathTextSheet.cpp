// Draws every ready-made label, every example of the math help and a Japanese title into one
// PNG, each with its source text beside it, to be looked at.
#include "figure/text/Fonts.h"
#include "figure/text/MathTextHelp.h"
#include "figure/text/TextOutlines.h"
#include "figure_text/CheatSheetLabels.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

using namespace quorvex::figure::text;

int main(int argc, char** argv) {
    // Without an output path nothing is drawn; status 2 marks a usage error, apart from status 1
    // for a failed save.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [DPI [FIRST_ROW [ROW_COUNT]]]\n", argv[0]);
        return 2;
    }
    // Unless the caller chose a Qt platform, the offscreen one is used, so no display is needed;
    // it must be set before QGuiApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    set_ms_gothic_font();

    const double dpi = argc > 2 ? std::atof(argv[2]) : 100.0;
    const int first_row = argc > 3 ? std::atoi(argv[3]) : 0;
    // A long sheet can be drawn in slices: "OUT.png 300 10 5" draws rows 10 to 14 at 300 dpi,
    // where row 0 is the title.
    const int row_count = argc > 4 ? std::atoi(argv[4]) : 1000;
    struct Row {
        QString text;
        TextStyle style;
    };
    std::vector<Row> rows;
    TextStyle title;
    title.family = QStringLiteral("Yu Gothic");  // not on Linux: falls back to the default
    title.size_pt = 20;
    title.weight = QFont::Bold;
    rows.push_back({QStringLiteral("くおるべくす 1.0.0 電位 $E$ と電流 $I$ の関係"), title});
    TextStyle label;
    label.size_pt = 14;
    for (const QString& text : quorvex::testing::cheat_sheet_labels()) rows.push_back({text, label});
    for (const QString& text : mathtext_help_examples()) rows.push_back({text, label});
    TextStyle serif = label;
    serif.family = QStringLiteral("DejaVu Serif");
    serif.math_fontset = MathFontSet::DejaVuSerif;
    // Each sample, including a malformed one and a two-line one, is drawn twice in a row: first in
    // the label style, then with the DejaVu Serif math font set.
    for (const QString& text :
         {QStringLiteral("$x_2^3 + y^{a^{b}} - \\frac{1}{2}\\sqrt{\\alpha} \\leq \\infty$"),
          QStringLiteral("$\\mathrm{Ab}\\ \\mathit{Ab}\\ \\mathbf{Ab}\\ \\mathsf{Ab}\\ \\mathtt{Ab}\\ "
                         "\\Gamma\\Omega\\omega\\varepsilon\\ 1.5\\times 10^{-3}\\ "
                         "\\pm 2\\cdot 3 {+} 4$"),
          QStringLiteral("$\\partial c/\\partial t \\propto \\nabla^2 c \\approx 0 \\rightarrow "
                         "E°' \\AA \\quad T\\,/\\,^\\circ\\mathrm{C}$"),
          QStringLiteral("Malformed: $x^{2$ and $\\foo$ stay literal"),
          QStringLiteral("二行目のある\nラベル $\\Delta E$")}) {
        rows.push_back({text, label});
        rows.push_back({text, serif});
    }

    TextStyle source;
    source.family = QStringLiteral("DejaVu Sans Mono");
    source.size_pt = 9;
    std::vector<std::pair<TextOutlines, TextOutlines>> laid;
    // It starts at 20 for 10 px margins above and below, because y starts at 10; each row then
    // adds its height plus a gap of 0.18 * dpi, which is 18 px at 100 dpi.
    double height = 20;
    double width = 0;
    // The loop stops at whichever comes first, the last row or first_row + row_count.
    for (int r = first_row; r < int(rows.size()) && r < first_row + row_count; ++r) {
        const Row& row = rows[std::size_t(r)];
        laid.emplace_back(layout_text(row.text, row.style, dpi),
                          layout_text(QString(row.text).replace("$", "\\$"), source, dpi));
        height += laid.back().first.height() + 0.18 * dpi;
        width = std::max(width, laid.back().first.width);
    }
    // The widest label plus 620 px: 20 px left margin, the source column from width + 50, and the
    // rest for source text, which is not measured.
    QImage image(int(width + 620), int(height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    double y = 10;
    for (const auto& [shown, typed] : laid) {
        // Outlines are drawn with their baseline at y, so y moves down by the ascent first and by
        // the descent plus the gap afterwards.
        y += shown.ascent;
        painter.setBrush(QColor("#ddeeff"));
        // The light blue box shows the box the layout reports, so ink outside it stands out.
        painter.drawRect(QRectF(20, y - shown.ascent, shown.width, shown.height()));
        painter.setBrush(Qt::black);
        painter.drawPath(shown.path.translated(20, y));
        painter.setBrush(QColor("#666666"));
        // The source text sits on the same baseline as its label.
        painter.drawPath(typed.path.translated(width + 50, y));
        y += shown.descent + 0.18 * dpi;
    }
    painter.end();
    // QImage picks the file format from the path's suffix.
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
