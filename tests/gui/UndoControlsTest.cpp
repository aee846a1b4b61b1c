/*
 * Tests the undo and redo controls of the real main window: their buttons, tooltips and enabled
 * states, and the Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y keys, all acting on the window's undo history. A
 * second test checks that when a line entry has focus, these keys reach the entry's own undo and
 * leave the history untouched. The fixture shows and activates the window so that key events are
 * delivered, and replaces the plot hook with a no-op so that state changes do not redraw.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/app/MainWindow.h"
#include "gui/app/UndoControls.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

class UndoWindow : public ::testing::Test {
protected:
    UndoWindow() : window(state, &ui) {
        window.context().hooks.plot = [] {};
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Found by its object name; the result is null if the window has no such child, which the
        // first test checks before using it.
        controls = static_cast<UndoControls*>(window.findChild<QWidget*>(UndoControls::kObjectName));
    }
    // Lets the event loop end the turn.
    static void settle() { QTest::qWait(5); }
    // The same history that the buttons and keys act on, read here to count the redo steps.
    history::UndoHistory& history() { return window.components().history; }
    // The entry showing the X label.
    QLineEdit* xlabel_entry() {
        for (auto* edit : window.findChildren<QLineEdit*>())
            if (edit->text().toStdString() == state.plot.axes.xlabel_var.get() && edit->isVisibleTo(&window)) return edit;
        return nullptr;
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    UndoControls* controls = nullptr;
};

TEST_F(UndoWindow, ButtonsAndKeysUndoAndRedo) {
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->undo_button()->isEnabled());
    EXPECT_FALSE(controls->redo_button()->isEnabled());
    EXPECT_EQ(controls->undo_button()->toolTip(), "元に戻す（Ctrl+Z）");
    EXPECT_EQ(controls->redo_button()->toolTip(), "やり直し（Ctrl+Shift+Z / Ctrl+Y）");

    auto& title = state.plot.axes.title_var;
    const std::string start = title.get();
    title.set("after");
    // The step is recorded by the time the event loop has turned, so the undo button is checked
    // only after settling.
    settle();
    ASSERT_TRUE(controls->undo_button()->isEnabled());

    QTest::mouseClick(controls->undo_button(), Qt::LeftButton);
    EXPECT_EQ(title.get(), start);
    EXPECT_FALSE(controls->undo_button()->isEnabled());
    EXPECT_TRUE(controls->redo_button()->isEnabled());
    QTest::mouseClick(controls->redo_button(), Qt::LeftButton);
    EXPECT_EQ(title.get(), "after");

    // Focus sits on a button, not an entry, so the shortcuts go to the history.
    controls->undo_button()->setFocus();
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title.get(), start);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(title.get(), "after");
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y is a second redo key: after the Ctrl+Z above, it brings back "after".
    EXPECT_EQ(title.get(), "after");
}

TEST_F(UndoWindow, AFocusedEntryKeepsItsOwnUndoKeys) {
    auto& title = state.plot.axes.title_var;
    title.set("after");
    settle();
    QTest::mouseClick(controls->undo_button(), Qt::LeftButton);
    // One undone step is waiting to be redone; the key presses below must leave this count as it
    // is.
    ASSERT_EQ(history().redo_steps(), 1u);
    const std::string title_now = title.get();

    window.notebook()->setCurrentIndex(1);  // "ラベル・軸"
    QLineEdit* entry = xlabel_entry();
    ASSERT_NE(entry, nullptr);
    const QString before = entry->text();
    entry->setFocus();
    // The history's keys go to the entry, never to the history.
    QTest::keyClick(entry, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(history().redo_steps(), 1u);
    EXPECT_EQ(title.get(), title_now);

    // The entry's own undo takes back what was typed into it.
    QTest::keyClicks(entry, "q");
    ASSERT_EQ(entry->text(), before + "q");
    // Typing writes through to the state variable immediately, before the event loop settles.
    EXPECT_EQ(state.plot.axes.xlabel_var.get(), (before + "q").toStdString());
    settle();
    ASSERT_EQ(history().redo_steps(), 0u);  // the typing is a step
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(entry->text(), before);
    // Had the history taken the key, it would have undone the typing as a step of its own.
    EXPECT_EQ(history().redo_steps(), 0u);
    EXPECT_EQ(title.get(), title_now);
}

}  // namespace
}  // namespace quorvex::gui
