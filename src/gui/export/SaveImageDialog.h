#pragma once
// "画像保存（高DPI・範囲調整）": how the main graph is written to an image file. The size,
// unit, DPI, aspect lock and viewer choice are the program's settings and keep their values;
// the range and margin options start from their defaults at every opening. Modal, fixed in
// size; it owns the save preview window while it is open.

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "core/export/ImageExportController.h"
#include "plot/AppComponents.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvex::gui {

class SaveImageDialog : public QDialog {
    Q_OBJECT
public:
    struct Controls {
        QCheckBox* use_current = nullptr;
        QLabel* current_size = nullptr;
        QLineEdit* width = nullptr;
        QLineEdit* height = nullptr;
        QComboBox* units = nullptr;
        QLineEdit* dpi = nullptr;
        QCheckBox* lock_aspect = nullptr;
        QComboBox* boundary = nullptr;
        QLineEdit* margin = nullptr;
        QCheckBox* tight_layout = nullptr;
        QCheckBox* autoscale_x = nullptr;
        QCheckBox* autoscale_y = nullptr;
        QCheckBox* keep_visual = nullptr;
        QCheckBox* open_after = nullptr;
        QPushButton* preview = nullptr;
        QPushButton* save = nullptr;
        QPushButton* cancel = nullptr;
        QLabel* help = nullptr;
    };

    // `ui` answers the dialog's own file dialogs and messages; null gives Qt dialogs that
    // belong to this dialog.
    SaveImageDialog(plot::AppComponents& app, UiServices* ui, QWidget* parent);
    ~SaveImageDialog() override;

    const Controls& controls() const { return c_; }
    // The options of this opening as the controls set them.
    const image_export::SaveImageOptions& options() const { return options_; }
    // The open preview window, or null.
    QWidget* preview_window() const { return preview_; }

    void preview_save_image();
    void save();

protected:
    void done(int result) override;

private:
    QWidget* build_size_row();
    QWidget* build_manual_group();
    QWidget* build_adjust_group();
    QWidget* build_buttons();
    QCheckBox* option_box(const QString& text, bool image_export::SaveImageOptions::*member);
    UiServices& ui() { return *ui_; }

    plot::AppComponents& app_;
    std::unique_ptr<UiServices> own_ui_;
    UiServices* ui_;
    image_export::SaveImageOptions options_;
    std::vector<Subscription> aspect_lock_;
    QPointer<QWidget> preview_;
    Controls c_;
};

}  // namespace quorvex::gui
