#pragma once
// The block "CVセグメント（折り返し点で分割して描画）" of the Style tab: the segmentation switch,
// dXmin, legend mode, rule box, hide switch, the list of target files with its two buttons,
// the segment count and the bulk colour button.

#include <QGroupBox>

#include "core/app/AppContext.h"
#include "core/cvseg/CvSegController.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quorvex::gui {

class CvSegBlock : public QGroupBox {
    Q_OBJECT
public:
    CvSegBlock(AppContext& ctx, cvseg::CvSegController& cvseg, QWidget* parent = nullptr);

    QPlainTextEdit* rules_box() const { return rules_box_; }
    QListWidget* target_list() const { return target_list_; }
    // The button with this text, for tests.
    QPushButton* button(const QString& text) const;

protected:
    // The rule box hands its text to the setting when it loses the keyboard focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* build_settings_row();
    QWidget* build_rules();
    QWidget* build_targets();
    QWidget* build_bulk_row();

    AppContext& ctx_;
    cvseg::CvSegController& cvseg_;
    QPlainTextEdit* rules_box_ = nullptr;
    QListWidget* target_list_ = nullptr;
};

}  // namespace quorvex::gui
