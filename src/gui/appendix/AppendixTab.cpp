/*
 * Builds the Appendix tab as three stacked groups (calculator, result area, extraction frame),
 * binding each entry to a setting in ctx_.state.appendix and routing each button to a controller
 * method. The tab gives the controller its run_extraction hook, so the extractions the controller
 * starts run here: directly for small inputs, or on a worker thread behind a modal progress
 * dialog. Views follow state: follow callbacks push the result and preview texts in, and the
 * frame's visibility tracks ap_g16_frame_shown.
 */
#include "gui/appendix/AppendixTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <future>

#include "core/appendix/Elements.h"
#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

// A combo box with fixed choices bound to a string setting; editable only when asked.
QComboBox* choice(QWidget* parent, std::initializer_list<const char*> items, Var<std::string>& var, int chars,
                  bool editable = false) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    for (const char* item : items) combo->addItem(item);
    // As wide as its longest choice: the pane is narrow and every row has to fit.
    (void)chars;
    // AdjustToContents sizes the box by its items rather than by a width in characters.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bind(combo, var);
    return combo;
}

QPlainTextEdit* text_area(QWidget* parent, QTextOption::WrapMode wrap) {
    auto* area = new QPlainTextEdit(parent);
    area->setReadOnly(true);
    area->setWordWrapMode(wrap);
    // The preview keeps lines unbroken and scrolls sideways; the result area breaks at the
    // widget's width, and WrapAnywhere lets it break inside a long formula with no spaces.
    area->setLineWrapMode(wrap == QTextOption::NoWrap ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Ten lines where there is room; the smallest window shrinks it to two.
    const int line = area->fontMetrics().lineSpacing();
    // For example, a 16-pixel line spacing gives a minimum of 2 * 16 + 12 = 44 pixels; the
    // expanding policy then takes whatever height is left.
    area->setMinimumHeight(line * 2 + 12);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return area;
}

// Group boxes of this tab share the height of the smallest window: thin margins.
QVBoxLayout* compact(QVBoxLayout* layout) {
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    return layout;
}

// A note line under the entry, in a slightly smaller font.
QLabel* wrapped(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont small = label->font();
    // A tenth smaller than the label's font, e.g. 10 points becomes 9.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    label->setFont(small);
    return label;
}

}  // namespace

// Sums the sizes of the files that can be read; a path whose size lookup fails adds nothing, so
// all unreadable paths give 0.
std::uintmax_t g16_total_bytes(const std::vector<std::string>& paths) {
    std::uintmax_t total = 0;
    for (const std::string& p : paths) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(p, ec);
        if (!ec) total += size;
    }
    return total;
}

AppendixTab::AppendixTab(AppContext& ctx, appendix::AppendixController& controller, QWidget* parent)
    : QWidget(parent), ctx_(ctx), controller_(controller) {
    setObjectName("Page");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(build_calculator());
    // The result and the extraction frame both have stretch 1 and share spare height equally while
    // the frame is shown.
    layout->addWidget(build_result(), 1);
    layout->addSpacing(4);  // with the spacing, the frame sits 8 pixels below the result
    layout->addWidget(build_g16_frame(), 1);
    // The controller calls back into this tab for every extraction, so the choice between a direct
    // and a background run is made in run_extraction.
    controller_.run_extraction = [this](const appendix::G16Request& r, bool with_counts) {
        return run_extraction(r, with_counts);
    };
    // Keeps the frame's visibility in step with the shown setting; the frame starts hidden.
    follow(this, ctx_.state.appendix.ap_g16_frame_shown, [this](bool shown) { g16_frame_->setVisible(shown); });
}

QPushButton* AppendixTab::button(const QString& text) const {
    // Returns the first child button with exactly this text, in findChildren order, or nullptr
    // when none has it.
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QGroupBox* AppendixTab::build_calculator() {
    auto* group = new QGroupBox("分子量計算", this);
    auto* v = compact(new QVBoxLayout(group));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("分子式（または元素）", group));
    formula_ = new QLineEdit(group);
    // 26 characters where there is room; a narrow pane keeps the row on one line.
    formula_->setMinimumWidth(formula_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    formula_->setMaximumWidth(formula_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 26 + 16);
    bind(formula_, ctx_.state.appendix.ap_formula_var);
    // Enter in the entry runs the same calculation as the 計算 button.
    connect(formula_, &QLineEdit::returnPressed, this, [this] { controller_._ap_calc_mw_run(); });
    row->addWidget(formula_, 1);
    row->addWidget(make_button(group, "計算", ButtonStyle::Highlight_1, 0, [this] { controller_._ap_calc_mw_run(); }));
    row->addWidget(make_button(group, "クリア", ButtonStyle::Plain, 0, [this] { controller_._ap_clear_result(); }));
    row->addWidget(make_button(group, "コピー", ButtonStyle::Plain, 0, [this] { controller_._ap_copy_result(); }));
    v->addLayout(row);
    v->addWidget(wrapped(group, "※ 例：H2O, C6H12O6, NaCl, FeSO4(スペース)7H2O, FeSO4(H2O)7 ／ 元素：Na, Cl など"));
    v->addWidget(wrapped(group, q(std::string(appendix::kElementDataSource))));
    return group;
}

QGroupBox* AppendixTab::build_result() {
    auto* group = new QGroupBox("結果", this);
    auto* v = compact(new QVBoxLayout(group));
    result_ = text_area(group, QTextOption::WrapAnywhere);
    v->addWidget(result_);
    follow(this, ctx_.state.appendix.ap_result_text, [this](const std::string& text) {
        result_->setPlainText(q(text));
        // Scrolls to the end so that the newest part of the result is visible.
        result_->verticalScrollBar()->setValue(result_->verticalScrollBar()->maximum());
    });
    return group;
}

QLayout* AppendixTab::build_g16_rows(QWidget* frame) {
    appendix::AppendixSettings& s = ctx_.state.appendix;
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    auto* r1 = new FlowLayout;
    r1->addWidget(
        make_button(frame, "ファイル選択", ButtonStyle::Highlight_1, 0, [this] { controller_._ap_g16_open_files(); }));
    r1->addWidget(new QLabel("文字コード", frame));
    r1->addWidget(choice(frame, {"utf-8", "utf-8-sig", "cp932"}, s.ap_g16_enc_var, 10));
    rows->addLayout(r1);

    auto* r2 = new FlowLayout;
    r2->addWidget(new QLabel("タイプ", frame));
    auto* types = new QComboBox(frame);
    for (const std::string_view t : appendix::kG16Types) types->addItem(q(std::string(t)));
    types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bind(types, s.ap_g16_type_var);
    r2->addWidget(types);
    r2->addWidget(new QLabel("MO: Spin", frame));
    r2->addWidget(choice(frame, {"alpha", "beta", "alpha+beta"}, s.ap_g16_spin_var, 10));
    r2->addWidget(new QLabel("Occ", frame));
    r2->addWidget(choice(frame, {"occ", "virt", "both"}, s.ap_g16_occ_var, 5));
    r2->addWidget(
        make_button(frame, "MO準位図", ButtonStyle::Highlight_2, 0, [this] { controller_._ap_g16_plot_mo(); }));
    rows->addLayout(r2);

    auto* r3 = new FlowLayout;
    r3->addWidget(new QLabel("表示形式", frame));
    r3->addWidget(choice(frame, {"CLI表示", "表（CSV相当）"}, s.ap_g16_view_var, 12));
    r3->addWidget(
        make_button(frame, "プレビュー", ButtonStyle::Highlight_1, 0, [this] { controller_._ap_g16_preview(); }));
    r3->addWidget(make_button(frame, "CSV保存", ButtonStyle::Plain, 0, [this] { controller_._ap_g16_save(); }));
    r3->addWidget(make_button(frame, "SI CSV", ButtonStyle::Plain, 0, [this] { controller_._ap_g16_save_si_csv(); }));
    r3->addWidget(
        make_button(frame, "SIテキスト", ButtonStyle::Plain, 0, [this] { controller_._ap_g16_save_si_text(); }));
    rows->addLayout(r3);

    auto* r4 = new FlowLayout;
    r4->addWidget(new QLabel("プレビュー上限", frame));
    // The setting is text (read as an integer when a preview runs); the spin box writes whole
    // numbers into it and shows what it holds when that is a number in its range.
    auto* limit = new QSpinBox(frame);
    limit->setRange(50, 2'000'000);
    limit->setSingleStep(50);
    set_char_width(limit, 8);
    // Shows the setting in the spin box. A text that g16_preview_limit rejects by throwing leaves
    // the box at its last value, and a number is capped at 2,000,000 and raised to 50 by the
    // range. The blocker keeps that display from writing back: with the text "30", the box shows
    // 50 but the setting stays "30".
    follow(limit, s.ap_g16_preview_limit_var, [limit](const std::string& text) {
        try {
            const QSignalBlocker block(limit);
            limit->setValue(static_cast<int>(std::min<std::size_t>(appendix::g16_preview_limit(text), 2'000'000)));
        } catch (const std::exception&) {
        }
    });
    // Only a value the user sets is stored, as a decimal string such as "150".
    connect(limit, &QSpinBox::valueChanged, limit,
            [&s](int value) { s.ap_g16_preview_limit_var.set(std::to_string(value)); });
    r4->addWidget(limit);
    auto* all = new QCheckBox("すべて表示（上限無効）", frame);
    bind(all, s.ap_g16_preview_showall_var);
    r4->addWidget(all);
    r4->addWidget(make_button(frame, "解析に送る", ButtonStyle::Highlight_2, 0,
                              [this] { controller_._ap_g16_send_to_analysis(); }));
    rows->addLayout(r4);
    return rows;
}

QGroupBox* AppendixTab::build_g16_frame() {
    g16_frame_ = new QGroupBox(q(appendix::g16_frame_caption()), this);
    g16_frame_->setObjectName("G16Frame");
    auto* v = compact(new QVBoxLayout(g16_frame_));
    v->addLayout(build_g16_rows(g16_frame_));
    auto* group = new QGroupBox("プレビュー（先頭800行）", g16_frame_);
    auto* gv = compact(new QVBoxLayout(group));
    preview_ = text_area(group, QTextOption::NoWrap);
    QFont mono("monospace");
    mono.setStyleHint(QFont::TypeWriter);
    preview_->setFont(mono);
    gv->addWidget(preview_);
    v->addWidget(group, 1);
    // The preview text comes from the controller, not from the settings.
    follow(this, controller_.preview_text, [this](const std::string& text) { preview_->setPlainText(q(text)); });
    g16_frame_->hide();
    return g16_frame_;
}

appendix::G16Extraction AppendixTab::run_extraction(const appendix::G16Request& request, bool with_counts) {
    const std::uintmax_t bytes = g16_total_bytes(request.files);
    // Below 40,000,000 bytes in all, the extraction runs on the UI thread and returns directly.
    if (bytes < kG16BackgroundBytes) return appendix::g16_extract_with_counts(request, with_counts);
    // request and with_counts are copied into the worker's lambda, so the worker needs no
    // reference to the caller's objects.
    auto work = std::async(std::launch::async,
                           [request, with_counts] { return appendix::g16_extract_with_counts(request, with_counts); });
    // Megabytes are shown with no decimals, e.g. 52,400,000 bytes as "52 MB".
    QProgressDialog progress(QString("%1 出力を読み込んでいます（%2 MB）…")
                                 .arg(q(std::string(appendix::kG16Program)))
                                 .arg(static_cast<double>(bytes) / 1e6, 0, 'f', 0),
                             QString(), 0, 0, this);
    progress.setWindowTitle(q(appendix::g16_short_title()));
    progress.setWindowModality(Qt::WindowModal);
    // With no cancel button and no delay, the dialog appears at once and cannot be dismissed by
    // the user.
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    progress.show();
    // A local event loop keeps the window repainting while it ignores user input. Every 15 ms the
    // timer checks the future without blocking and ends the loop once the result is ready.
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (work.wait_for(std::chrono::seconds(0)) == std::future_status::ready) loop.quit();
    });
    poll.start(15);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The dialog is closed before get(), so it is gone even when get() rethrows.
    progress.close();
    return work.get();  // rethrows the parser's failure on the UI thread
}

}  // namespace quorvex::gui
