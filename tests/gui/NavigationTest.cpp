#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "figure/Artist.h"
#include "gui/plot/FigureCanvas.h"
#include "gui/plot/FigureWindow.h"
#include "gui/plot/NavigationToolbar.h"

namespace quorvex::gui {
namespace {

using Limits = std::pair<double, double>;

class Navigation : public ::testing::Test {
protected:
    Navigation() : window("test", 6.0, 4.0, 100.0) {
        figure::Axes& ax = window.axes();
        ax.plot({0, 10}, {0, 10});
        ax.xaxis().set_limits(0, 10);
        ax.yaxis().set_limits(0, 10);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.draw();
    }

    // Canvas position of a data point of the main axes (linear axes).
    QPoint at(double x, double y) {
        const QRectF box = window.figure().axes_box();
        const QSizeF size = window.figure().size_px();
        FigureCanvas* c = window.canvas();
        const double fx = box.left() + box.width() * x / 10.0, fy = box.bottom() - box.height() * y / 10.0;
        return QPoint(static_cast<int>(std::lround(fx * c->width() / size.width())),
                      static_cast<int>(std::lround(fy * c->height() / size.height())));
    }
    void drag(QPoint from, QPoint to) {
        QWidget* c = window.canvas();
        QTest::mousePress(c, Qt::LeftButton, {}, from);
        QTest::mouseMove(c, (from + to) / 2);
        QTest::mouseMove(c, to);
        QTest::mouseRelease(c, Qt::LeftButton, {}, to);
    }
    Limits xlim() { return window.figure().main_axes()->xaxis().limits(); }
    Limits ylim() { return window.figure().main_axes()->yaxis().limits(); }

    FigureWindow window;
};

TEST_F(Navigation, ZoomBackForwardHome) {
    NavigationToolbar* nav = window.toolbar();
    nav->set_mode(NavigationToolbar::Mode::Zoom);
    drag(at(2, 3), at(6, 8));
    EXPECT_NEAR(xlim().first, 2, 0.05);
    EXPECT_NEAR(xlim().second, 6, 0.05);
    EXPECT_NEAR(ylim().first, 3, 0.05);
    EXPECT_NEAR(ylim().second, 8, 0.05);

    nav->back();
    EXPECT_EQ(xlim(), Limits(0, 10));
    nav->forward();
    EXPECT_NEAR(xlim().first, 2, 0.05);
    nav->home();
    EXPECT_EQ(xlim(), Limits(0, 10));
    EXPECT_EQ(ylim(), Limits(0, 10));

    drag(at(5, 5), at(5.01, 5.01));  // a click is not a zoom
    EXPECT_EQ(xlim(), Limits(0, 10));
}

TEST_F(Navigation, PanMovesTheViewWithThePointer) {
    window.toolbar()->set_mode(NavigationToolbar::Mode::Pan);
    drag(at(5, 5), at(7, 4));
    EXPECT_NEAR(xlim().first, -2, 0.05);
    EXPECT_NEAR(xlim().second, 8, 0.05);
    EXPECT_NEAR(ylim().first, 1, 0.05);
    window.toolbar()->back();
    EXPECT_EQ(xlim(), Limits(0, 10));
}

TEST_F(Navigation, KeysAndCoordinates) {
    QWidget* c = window.canvas();
    QTest::mouseMove(c, at(2.5, 7.5));
    // "x=2.49071  y=7.48795": the pointer sits on whole pixels, so within a pixel of the point.
    const QStringList parts =
        window.toolbar()->coordinates_text().split(QRegularExpression("[ =]+"), Qt::SkipEmptyParts);
    ASSERT_EQ(parts.size(), 4) << window.toolbar()->coordinates_text().toStdString();
    EXPECT_NEAR(parts[1].toDouble(), 2.5, 0.05);
    EXPECT_NEAR(parts[3].toDouble(), 7.5, 0.05);
    QTest::keyClick(c, Qt::Key_O);
    EXPECT_EQ(window.toolbar()->mode(), NavigationToolbar::Mode::Zoom);
    drag(at(1, 1), at(4, 4));
    QTest::keyClick(c, Qt::Key_H);
    EXPECT_EQ(xlim(), Limits(0, 10));
    QTest::keyClick(c, Qt::Key_C);  // back to the zoomed view
    EXPECT_NEAR(xlim().second, 4, 0.05);
}

TEST_F(Navigation, HistoryPassesOverAnAxesThatWasReplaced) {
    figure::Figure& fig = window.figure();
    figure::Axes& ax = *fig.main_axes();
    figure::Axes& old_twin = fig.twinx(ax);
    old_twin.yaxis().set_limits(100, 200);
    NavigationToolbar* nav = window.toolbar();
    nav->reset_history();
    // A redraw replaces the twin; the new one is likely made where the old one was.
    fig.remove_axes(old_twin.id());
    figure::Axes& new_twin = fig.twinx(ax);
    new_twin.yaxis().set_limits(-1, 1);
    ax.xaxis().set_limits(3, 4);
    nav->home();
    EXPECT_EQ(new_twin.yaxis().limits(), Limits(-1, 1));
    EXPECT_EQ(xlim(), Limits(0, 10));
}

// A drawing asked for at once also serves a request made before it: the graph of a large
// file is not drawn twice.
TEST_F(Navigation, DrawingAtOnceAnswersAnEarlierRequest) {
    FigureCanvas* c = window.canvas();
    QCoreApplication::processEvents();
    const int before = c->draw_count();
    c->draw_idle();
    c->draw();
    EXPECT_EQ(c->draw_count(), before + 1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(c->draw_count(), before + 1);
    c->draw_idle();  // a later request is drawn as usual
    QTRY_COMPARE(c->draw_count(), before + 2);
}

// Uncovering the canvas, or dragging a zoom band over it, shows the last drawing again without
// drawing the figure, and shows it as drawn; a new size draws the figure anew.
TEST_F(Navigation, RepaintsShowTheLastDrawing) {
    FigureCanvas* c = window.canvas();
    QCoreApplication::processEvents();
    const int before = c->draw_count();
    // The canvas alone, without the zoom band over it.
    const auto shown_now = [c] {
        QImage image(c->size(), QImage::Format_ARGB32_Premultiplied);
        c->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    const QImage shown = shown_now();
    c->repaint();
    window.toolbar()->set_mode(NavigationToolbar::Mode::Zoom);
    QWidget* w = c;
    QTest::mousePress(w, Qt::LeftButton, {}, at(2, 3));
    for (double x = 3; x <= 6; x += 0.5) QTest::mouseMove(w, at(x, 6));
    QCoreApplication::processEvents();
    EXPECT_EQ(c->draw_count(), before);
    EXPECT_EQ(shown_now(), shown);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at(6, 6));
    QTRY_COMPARE(c->draw_count(), before + 1);  // the zoom itself is drawn

    window.resize(window.size() + QSize(40, 30));
    QTRY_VERIFY(c->draw_count() > before + 1);
}

}  // namespace
// Panning a graph whose full drawing is slow shows its long series moved with the pointer, and
// the full drawing once the pointer rests.
TEST_F(Navigation, PanningSlowGraphsShowsDraftsUntilThePointerRests) {
    std::vector<double> xs(100'000), ys(100'000);
    for (size_t i = 0; i < xs.size(); ++i) {
        xs[i] = static_cast<double>(i) * 1e-4;
        ys[i] = 5 + 4 * std::sin(static_cast<double>(i) * 1e-3);
    }
    figure::LineProps props;
    props.marker = figure::Marker::Circle;
    window.axes().plot(xs, ys, props);
    FigureCanvas* c = window.canvas();
    c->set_draft_after_ms(0);  // as if every full drawing were slow
    window.draw();
    EXPECT_FALSE(c->showing_draft());

    window.toolbar()->set_mode(NavigationToolbar::Mode::Pan);
    QWidget* w = c;
    QTest::mousePress(w, Qt::LeftButton, {}, at(5, 5));
    int before = c->draw_count();
    QTest::mouseMove(w, at(6, 5));
    QTRY_VERIFY(c->draw_count() > before);
    EXPECT_TRUE(c->showing_draft());
    before = c->draw_count();
    QTest::mouseRelease(w, Qt::LeftButton, {}, at(6.5, 5));
    QTRY_VERIFY(c->draw_count() > before);
    EXPECT_TRUE(c->showing_draft());
    QTRY_VERIFY(!c->showing_draft());  // drawn in full after a pause
    EXPECT_LT(xlim().first, -1);
}

}  // namespace quorvex::gui
