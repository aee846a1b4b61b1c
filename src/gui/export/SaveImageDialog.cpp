/*
 * Builds the modal dialog for saving the main graph as an image, stacking a size row, a manual
 * size group, a range and margin group, a viewer checkbox, the buttons and a help text. The size,
 * unit, DPI, aspect-lock and viewer controls are bound to the program's save_image state
 * variables. The range and margin controls write only into the member options_, which is
 * default-constructed with the dialog. Preview builds a SavePreviewWindow from those state values
 * and options_. Save passes options_ to the exporter. done() closes any open preview whenever the
 * dialog ends.
 */
#include "gui/export/SaveImageDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Log.h"
#include "gui/app/Bind.h"
#include "gui/app/QtUiServices.h"
#include "gui/app/Widgets.h"
#include "gui/export/SavePreviewWindow.h"

namespace quorvex::gui {

namespace ie = image_export;

namespace {

// An entry `chars` digits wide, neither more nor less.
template <class W>
W* sized(W* widget, int chars) {
    set_char_width(widget, chars);
    // Capping the maximum at the minimum width that set_char_width leaves pins the width, so no
    // layout can stretch or shrink the entry.
    widget->setMaximumWidth(widget->minimumWidth());
    return widget;
}

QLineEdit* entry(QWidget* parent, int chars) {
    return sized(new QLineEdit(parent), chars);
}

// Items are added after the width is capped, so a long item does not widen the box past `chars`.
QComboBox* choice(QWidget* parent, int chars, const QStringList& items) {
    auto* combo = sized(new QComboBox(parent), chars);
    combo->addItems(items);
    return combo;
}

// Shown under the buttons: with inch or mm, a higher DPI gives more pixels; with px, the pixel
// count is given directly.
constexpr const char* kHelp =
    "【inch / mm 指定】\n"
    "\u3000DPI を上げると、ピクセル数が増え解像度が上がります\n"
    "\u3000画面上では大きさが変わって見えることがあります\n"
    "【px 指定】\n"
    "\u3000ピクセル数を直接指定します";

}  // namespace

SaveImageDialog::SaveImageDialog(plot::AppComponents& app, UiServices* ui, QWidget* parent)
    : QDialog(parent), app_(app), ui_(ui) {
    // With no services passed in, the dialog makes and owns Qt ones parented to itself, whose
    // status text goes to the status variable; from here on ui_ is never null.
    if (!ui_) {
        AppState& state = app.state;
        own_ui_ = std::make_unique<QtUiServices>(this, [&state](const std::string& t) { state.status_var.set(t); });
        ui_ = own_ui_.get();
    }
    setWindowTitle(ie::kDialogTitle);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(build_size_row());
    v->addWidget(build_manual_group());
    v->addWidget(build_adjust_group());
    // Bound to a state variable, so the choice is kept between openings, unlike options_.
    c_.open_after = new QCheckBox("保存後に画像を表示（OSビューア）", this);
    bind(c_.open_after, app.state.save_image.save_open_after_var);
    v->addWidget(c_.open_after);
    v->addWidget(build_buttons());
    c_.help = new QLabel(kHelp, this);
    v->addWidget(c_.help);
    // Fixed in size: the layout decides it and the user cannot change it.
    v->setSizeConstraint(QLayout::SetFixedSize);
    // The subscriptions live in aspect_lock_ for as long as the dialog does; the size callback
    // asks the exporter for the current size each time it runs, not once here.
    aspect_lock_ = ie::follow_aspect_lock(app.state.save_image, [&app] { return app.exporter.current_size(); });
}

SaveImageDialog::~SaveImageDialog() = default;

QWidget* SaveImageDialog::build_size_row() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    c_.use_current = new QCheckBox("現在の図サイズ/DPIを使う", row);
    bind(c_.use_current, app_.state.save_image.save_use_current_size_var);
    // Set once at construction and not refreshed while the dialog is open.
    c_.current_size = new QLabel(q(ie::current_size_text(app_.exporter.current_size())), row);
    h->addWidget(c_.use_current);
    h->addWidget(c_.current_size);
    h->addStretch(1);
    return row;
}

QWidget* SaveImageDialog::build_manual_group() {
    auto& s = app_.state.save_image;
    auto* group = new QGroupBox("手動指定（上のチェックをOFFにすると有効）", this);
    auto* grid = new QGridLayout(group);
    c_.width = entry(group, 10);
    c_.height = entry(group, 10);
    c_.units = choice(group, 6, {"inch", "mm", "px"});
    c_.dpi = entry(group, 8);
    c_.lock_aspect = new QCheckBox("アスペクト比を固定", group);
    bind(c_.width, s.save_width_var);
    bind(c_.height, s.save_height_var);
    bind(c_.units, s.save_units_var);
    bind(c_.dpi, s.save_dpi_var);
    bind(c_.lock_aspect, s.save_lock_aspect_var);
    grid->addWidget(new QLabel("幅", group), 0, 0);
    grid->addWidget(c_.width, 0, 1);
    grid->addWidget(new QLabel("高さ", group), 0, 2);
    grid->addWidget(c_.height, 0, 3);
    grid->addWidget(new QLabel("単位", group), 0, 4);
    grid->addWidget(c_.units, 0, 5);
    grid->addWidget(new QLabel("DPI", group), 1, 0);
    grid->addWidget(c_.dpi, 1, 1);
    grid->addWidget(c_.lock_aspect, 1, 2, 1, 4);
    grid->setColumnStretch(6, 1);
    // The lambda copies c_ now, after the four entries exist, so the copy holds their pointers.
    // The aspect-lock box is not in the list and stays enabled. Ticking "use current" disables
    // width, height, units and DPI; unticking enables them.
    follow(group, s.save_use_current_size_var, [c = c_](bool current) {
        for (QWidget* w : {static_cast<QWidget*>(c.width), static_cast<QWidget*>(c.height),
                           static_cast<QWidget*>(c.units), static_cast<QWidget*>(c.dpi)})
            w->setEnabled(!current);
    });
    return group;
}

// The member pointer lets one helper serve all four bool options; for example
// &SaveImageOptions::autoscale_x starts the box from options_.autoscale_x and each toggle writes
// back to that field.
QCheckBox* SaveImageDialog::option_box(const QString& text, bool ie::SaveImageOptions::*member) {
    auto* box = new QCheckBox(text, this);
    box->setChecked(options_.*member);
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) { options_.*member = on; });
    return box;
}

QWidget* SaveImageDialog::build_adjust_group() {
    auto* group = new QGroupBox("保存時の範囲・余白の調整", this);
    auto* grid = new QGridLayout(group);
    c_.boundary = choice(group, 22, {ie::kBoundaryStandard, ie::kBoundaryTight});
    // Set before the connect, so showing the initial value does not run the write-back.
    c_.boundary->setCurrentText(q(options_.boundary));
    connect(c_.boundary, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { options_.boundary = to_std(t); });
    c_.margin = entry(group, 8);
    // The margin stays text as typed; nothing here checks that it is a number.
    c_.margin->setText(q(options_.extra_margin_mm));
    connect(c_.margin, &QLineEdit::textChanged, this,
            [this](const QString& t) { options_.extra_margin_mm = to_std(t); });
    grid->addWidget(new QLabel("境界処理", group), 0, 0);
    grid->addWidget(c_.boundary, 0, 1);
    grid->addWidget(new QLabel("追加余白（mm）", group), 0, 2);
    grid->addWidget(c_.margin, 0, 3);
    c_.tight_layout = option_box("保存前にレイアウト最適化（tight_layout）", &ie::SaveImageOptions::run_tight_layout);
    c_.autoscale_x = option_box("保存前に X を自動スケール", &ie::SaveImageOptions::autoscale_x);
    c_.autoscale_y = option_box("保存前に Y を自動スケール", &ie::SaveImageOptions::autoscale_y);
    c_.keep_visual =
        option_box("見た目（画面比率）を維持（テキストを自動スケール）", &ie::SaveImageOptions::keep_visual_text_scale);
    // Rows 1 to 4 sit under the boundary row, each spanning the four columns of that row.
    int row = 1;
    for (QCheckBox* box : {c_.tight_layout, c_.autoscale_x, c_.autoscale_y, c_.keep_visual}) {
        grid->addWidget(box, row++, 0, 1, 4);
    }
    grid->setColumnStretch(4, 1);
    return group;
}

// Right to left: cancel, save, preview.
QWidget* SaveImageDialog::build_buttons() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    c_.preview = make_button(row, "プレビュー @ 100 dpi", ButtonStyle::Plain, 0, [this] { preview_save_image(); });
    c_.save = make_button(row, "保存", ButtonStyle::Highlight_2, 10, [this] { save(); });
    c_.cancel = make_button(row, "キャンセル", ButtonStyle::Plain, 10, [this] { reject(); });
    // The stretch comes first, so the three buttons are pushed to the right edge.
    h->addStretch(1);
    h->addWidget(c_.preview);
    h->addWidget(c_.save);
    h->addWidget(c_.cancel);
    return row;
}

// The dialog closes only when the exporter reports success; otherwise it stays open with its
// values.
void SaveImageDialog::save() {
    if (app_.exporter.save_from_dialog(options_, ui())) accept();
}

void SaveImageDialog::preview_save_image() {
    // At most one preview is open: an earlier one is closed first. preview_ is a QPointer, so it
    // is null once that window has been deleted.
    if (preview_) preview_->close();
    try {
        const ie::FigureSize current = app_.exporter.current_size();
        const ie::PreviewParams params = ie::_get_save_image_params(app_.state.save_image, current);
        // When the parameters carry no size, the figure's current width and height in inches are
        // used.
        const auto [w, h] = params.size_in.value_or(std::pair{current.width_in, current.height_in});
        auto window = std::make_unique<SavePreviewWindow>(q(ie::preview_title(params)), w, h, params.dpi, this);
        // The window stays owned by the unique_ptr until the figure is built. If build_preview
        // throws, the window is deleted and never shown.
        app_.exporter.build_preview(window->figure(), options_);
        // From here the dialog, as Qt parent, owns the window.
        preview_ = window.release();
        preview_->show();
        preview_->raise();
        preview_->activateWindow();
    } catch (const std::exception& e) {
        log::exception("保存プレビューに失敗しました", e);
        ui().show_error("保存プレビュー", std::string("プレビューの生成に失敗しました。\n") + e.what());
    }
}

void SaveImageDialog::done(int result) {
    // Cancel, save and closing the window all end in done(), so the preview never outlives the
    // dialog's showing.
    if (preview_) preview_->close();
    QDialog::done(result);
}

}  // namespace quorvex::gui
