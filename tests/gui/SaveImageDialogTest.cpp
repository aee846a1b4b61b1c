// The save-image dialog offscreen: opened modal by the footer and the navigation strip, its
// controls and their rules, options that start afresh at each opening, saving through the
// scripted services, and the preview window it owns.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "gui/app/MainWindow.h"
#include "gui/export/SaveImageDialog.h"
#include "gui/export/SavePreviewWindow.h"
#include "gui/plot/FigureCanvas.h"
#include "gui/plot/NavigationToolbar.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

// Replaces an entry's text as the user types it.
void type(QLineEdit* entry, const QString& text) {
    // Selecting everything first makes the typed text replace the entry's contents.
    entry->selectAll();
    QTest::keyClicks(entry, text);
}

// Fixture with the real window, fake UI services and a per-process scratch directory for saved
// images.
class SaveImageDialogTest : public ::testing::Test {
protected:
    SaveImageDialogTest() : window(state, &ui) {
        dir = fs::temp_directory_path() / ("quorvex-save-dialog-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~SaveImageDialogTest() override { fs::remove_all(dir); }

    // Returns the first button anywhere in the window with this text, or nullptr when there is
    // none.
    QPushButton* footer_button(const QString& text) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Runs `inside` on the modal dialog once `open` has shown it, then closes it.
    void with_modal(const std::function<void()>& open, const std::function<void(SaveImageDialog&)>& inside) {
        bool seen = false;
        // The zero-delay timer can fire only inside an event loop. The modal dialog's own loop
        // supplies one while `open()` blocks, so the callback sees the dialog as the active modal
        // widget. Capturing `seen` by reference is valid because the callback runs before `open()`
        // returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SaveImageDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            inside(*dialog);
            // Rejecting ends the dialog's loop, which lets `open()` return.
            dialog->reject();
        });
        open();
        EXPECT_TRUE(seen) << "no modal save dialog";
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    fs::path dir;
};

TEST_F(SaveImageDialogTest, FooterAndStripOpenTheModalFixedDialogWithFreshOptions) {
    QPushButton* footer = footer_button("画像保存");
    ASSERT_NE(footer, nullptr);
    with_modal([&] { QTest::mouseClick(footer, Qt::LeftButton); },
               [&](SaveImageDialog& d) {
                   EXPECT_EQ(d.windowTitle(), "画像保存（高DPI・範囲調整）");
                   EXPECT_TRUE(d.isModal());
                   EXPECT_EQ(d.parentWidget(), &window);
                   EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "the dialog cannot be resized";
                   // This opening's changes: two persistent settings and three local options.
                   d.controls().use_current->setChecked(false);
                   // The unchecked "use current" box enables the width entry, so typing takes
                   // effect.
                   type(d.controls().width, "300");
                   type(d.controls().margin, "5");
                   d.controls().boundary->setCurrentIndex(0);
                   d.controls().tight_layout->setChecked(false);
                   EXPECT_EQ(d.options().extra_margin_mm, "5");
                   EXPECT_FALSE(d.options().run_tight_layout);
               });
    // The width was written to the persistent setting even though the dialog was rejected, not
    // saved.
    EXPECT_EQ(state.save_image.save_width_var.get(), "300");
    // The navigation strip's save action opens the same dialog.
    with_modal([&] { window.toolbar()->on_save(); },
               [&](SaveImageDialog& d) {
                   EXPECT_FALSE(d.controls().use_current->isChecked());
                   EXPECT_EQ(d.controls().width->text(), "300");
                   // The margin, boundary and tight-layout options are back at their defaults,
                   // while the width and the unchecked box persist.
                   EXPECT_EQ(d.controls().margin->text(), "2.0");
                   EXPECT_EQ(d.controls().boundary->currentText(), "tight（余白を自動調整）");
                   EXPECT_TRUE(d.controls().tight_layout->isChecked());
                   EXPECT_EQ(d.options().extra_margin_mm, "2.0");
               });
}

TEST_F(SaveImageDialogTest, ControlsTextsDefaultsAndRules) {
    // Built and shown without exec, so the test can inspect it directly.
    SaveImageDialog d(window.components(), &ui, &window);
    d.show();
    const auto& c = d.controls();
    EXPECT_EQ(c.use_current->text(), "現在の図サイズ/DPIを使う");
    // The size label is checked against the exporter's own formatting of the current size.
    const auto size = window.components().exporter.current_size();
    EXPECT_EQ(c.current_size->text().toStdString(), image_export::current_size_text(size));
    // With "use current" on, the manual entries still show these defaults, only disabled.
    EXPECT_EQ(c.width->text(), "120");
    EXPECT_EQ(c.height->text(), "100");
    EXPECT_EQ(c.units->currentText(), "mm");
    EXPECT_EQ(c.units->count(), 3);
    EXPECT_EQ(c.dpi->text(), "300");
    EXPECT_EQ(c.boundary->itemText(0), "標準（切り抜きなし）");
    EXPECT_EQ(c.boundary->currentText(), "tight（余白を自動調整）");
    EXPECT_EQ(c.margin->text(), "2.0");
    EXPECT_TRUE(c.tight_layout->isChecked());
    EXPECT_FALSE(c.autoscale_x->isChecked());
    EXPECT_FALSE(c.autoscale_y->isChecked());
    EXPECT_EQ(c.keep_visual->text(), "見た目（画面比率）を維持（テキストを自動スケール）");
    EXPECT_TRUE(c.keep_visual->isChecked());
    EXPECT_EQ(c.open_after->text(), "保存後に画像を表示（OSビューア）");
    EXPECT_EQ(c.help->text(), "【inch / mm 指定】\n\u3000DPI を上げると、ピクセル数が増え解像度が上がります\n"
                              "\u3000画面上では大きさが変わって見えることがあります\n【px 指定】\n"
                              "\u3000ピクセル数を直接指定します");
    // Right to left: cancel, save, preview.
    EXPECT_LT(c.preview->x(), c.save->x());
    // The buttons' x positions confirm the order preview, save, cancel from left to right.
    EXPECT_LT(c.save->x(), c.cancel->x());
    EXPECT_EQ(c.preview->text(), "プレビュー @ 100 dpi");
    EXPECT_EQ(c.width->width(), c.height->width());
    // The DPI entry is narrower than the equal-width width and height entries.
    EXPECT_LT(c.dpi->width(), c.width->width());

    // The manual group is active only with the current size off; the lock always is.
    for (QWidget* w : {static_cast<QWidget*>(c.width), static_cast<QWidget*>(c.height),
                       static_cast<QWidget*>(c.units), static_cast<QWidget*>(c.dpi)})
        EXPECT_FALSE(w->isEnabled());
    // The aspect lock stays enabled whether or not the manual group is.
    EXPECT_TRUE(c.lock_aspect->isEnabled());
    c.use_current->setChecked(false);
    EXPECT_TRUE(c.width->isEnabled() && c.height->isEnabled() && c.units->isEnabled() && c.dpi->isEnabled());

    c.lock_aspect->setChecked(true);
    // Without selectAll, the "0" is appended to the default "120", giving "1200". The height is
    // then recomputed from the current size's aspect.
    QTest::keyClicks(c.width, "0");  // "1200"
    EXPECT_EQ(c.height->text().toStdString(), *image_export::locked_height("1200", size));
}

TEST_F(SaveImageDialogTest, SaveWritesAndClosesButAnInputWarningKeepsItOpen) {
    SaveImageDialog d(window.components(), &ui, &window);
    d.show();
    d.controls().use_current->setChecked(false);
    // A non-numeric width makes saving raise an input error, which leaves the dialog open and
    // writes no file.
    type(d.controls().width, "abc");
    ui.path_answers.push_back((dir / "a.png").string());
    QTest::mouseClick(d.controls().save, Qt::LeftButton);
    EXPECT_EQ(ui.last_message().title, "入力エラー");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(fs::exists(dir / "a.png"));

    type(d.controls().width, "400");
    type(d.controls().height, "300");
    // With px units the pixel size is exactly 400×300, whatever the DPI.
    d.controls().units->setCurrentText("px");
    type(d.controls().dpi, "100");
    // Index 0 is the uncropped boundary, so the written image keeps the requested 400×300 pixels
    // checked below.
    d.controls().boundary->setCurrentIndex(0);
    ui.path_answers.push_back((dir / "a.png").string());
    QTest::mouseClick(d.controls().save, Qt::LeftButton);
    EXPECT_EQ(ui.last_message(), (HeadlessUiServices::Message{"info", "保存完了", "保存しました:\n" +
                                                                                    (dir / "a.png").string()}));
    EXPECT_FALSE(d.isVisible());
    // A successful save accepts the dialog and closes it.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(QImage(QString::fromStdString((dir / "a.png").string())).size(), QSize(400, 300));
}

TEST_F(SaveImageDialogTest, PreviewIsOneChildWindowWithItsTitleAndClosesWithTheDialog) {
    SaveImageDialog d(window.components(), &ui, &window);
    d.show();
    QTest::mouseClick(d.controls().preview, Qt::LeftButton);
    // The QPointer becomes null once this window is destroyed, which lets the test observe its
    // deletion.
    QPointer<QWidget> first = d.preview_window();
    ASSERT_NE(first, nullptr);
    // Without manual sizes, the title reports the current size and the fixed 100 dpi.
    EXPECT_EQ(first->windowTitle(), "画像保存プレビュー（現在サイズ, 100 dpi）");

    d.controls().use_current->setChecked(false);
    type(d.controls().width, "1200");
    type(d.controls().height, "800");
    d.controls().units->setCurrentText("px");
    QTest::mouseClick(d.controls().preview, Qt::LeftButton);
    auto* second = qobject_cast<SavePreviewWindow*>(d.preview_window());
    ASSERT_NE(second, nullptr);
    // A second preview is a new window, not the first one reused.
    EXPECT_NE(static_cast<QWidget*>(second), first.data());
    // Flushing deferred deletes destroys any window scheduled with deleteLater, so the pointer
    // must now be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr) << "an earlier preview closes";
    EXPECT_EQ(second->windowTitle(), "画像保存プレビュー (1200×800 px, 100 dpi)");
    // The preview is parented to the dialog yet shown as its own top-level window.
    EXPECT_EQ(second->parentWidget(), &d);
    EXPECT_TRUE(second->isWindow());
    // Both the canvas and the figure take the requested 1200×800 pixel size.
    EXPECT_EQ(second->canvas()->size(), QSize(1200, 800));
    EXPECT_EQ(second->figure().size_px(), QSizeF(1200, 800));

    QTest::mouseClick(d.controls().cancel, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // The preview is deleted through deferred deletion once the dialog is cancelled, so the flush
    // is needed before checking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d.preview_window(), nullptr) << "closing the dialog closes the preview";
}

}  // namespace
}  // namespace quorvex::gui
