// The transforms' "プレビュー" operations on the workbench: the checks and their messages, the
// settings' fallbacks, the preview text and the status line.

#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/AnalysisController.h"
#include "core/base/Error.h"
#include "core/data/Reader.h"
#include "support/FakeUiServices.h"

namespace quorvex::analysis {
namespace {

using Message = HeadlessUiServices::Message;

class TransformPreviews : public ::testing::Test {
protected:
    // ctx is built from state and ui before files and an, which take it; the member declaration
    // order below makes this initialization order hold.
    TransformPreviews() : ctx{state, ui, {}}, files(ctx), an(ctx, files) {}

    // Later checks act on the most recently added record, so each current() call moves the
    // previews to new data.
    void add(const std::string& text, const std::string& label = "r") {
        an._an_add_dataset(record_from_reader(parse_data_text(text, "auto", 1)), label, true);
    }
    void current(const std::string& text, const std::string& x, const std::string& y) {
        add(text);
        state.analysis.selection.an_x_var.set(x);
        state.analysis.selection.an_y_var.set(y);
    }
    // Previews write their text here, and a failing check leaves the previous text in place.
    std::string text() const { return state.an_panel.an_preview_text_var.get(); }
    // Runs the operation and returns the message it showed, or an empty one.
    Message run(void (AnalysisController::*op)()) {
        // Only a message added during this call is returned, so an earlier warning cannot count as
        // this operation's result; a default Message means none was shown.
        const std::size_t before = ui.messages.size();
        (an.*op)();
        return ui.messages.size() > before ? ui.messages.back() : Message{};
    }

    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx;
    FilesController files;
    AnalysisController an;
};

TEST_F(TransformPreviews, LinearConstantsAndNames) {
    EXPECT_EQ(run(&AnalysisController::_an_preview_axb),
              (Message{"info", "情報", "先に解析ファイルを選択してください。"}));
    // "nope" is not a header, so the check fails before any constant is read.
    current("t,v\n1,10\nword,20\n", "t", "nope");
    EXPECT_EQ(run(&AnalysisController::_an_preview_axb), (Message{"warning", "警告", "X または Y の指定が不正です。"}));
    // The Y name is accepted with surrounding spaces because names are stripped.
    state.analysis.selection.an_y_var.set(" v ");
    auto& s = state.analysis.linear;
    s.an_axb_ax_var.set("2");
    s.an_axb_bx_var.set(" 1 ");
    s.an_axb_a_var.set("");  // empty: 1
    s.an_outx_name_var.set("");
    s.an_outy_name_var.set(" I ");
    // x' = 2t + 1 gives 3 for t = 1, and the "word" row gets an empty X; Y stays 10 and 20 with c
    // empty (1) and d unchanged. The empty X name becomes t_conv, and " I " becomes I.
    EXPECT_EQ(run(&AnalysisController::_an_preview_axb), Message{});
    EXPECT_EQ(text(), "t_conv,I\n3,10\n,20\n");

    const struct {
        Var<std::string>& entry;
        const char* message;
    } bad[] = {{s.an_axb_ax_var, "x' の a は数値で入力してください。"},
               {s.an_axb_bx_var, "x' の b は数値で入力してください。"},
               {s.an_axb_a_var, "y' の c は数値で入力してください。"},
               {s.an_axb_b_var, "y' の d は数値で入力してください。"}};
    // Only one entry is bad at a time, and it is restored afterwards, so each message belongs to
    // that entry alone.
    for (const auto& b : bad) {
        const std::string keep = b.entry.get();
        b.entry.set("abc");
        EXPECT_EQ(run(&AnalysisController::_an_preview_axb), (Message{"warning", "警告", b.message}));
        EXPECT_EQ(text(), "t_conv,I\n3,10\n,20\n");  // the previous result stays
        b.entry.set(keep);
    }
}

TEST_F(TransformPreviews, CrossFileChecksAndFactors) {
    EXPECT_EQ(run(&AnalysisController::_an_preview_cross),
              (Message{"info", "情報", "別ファイル：ファイルA/Bを指定してください。"}));
    add("x,y\n1,10\n2,20\n3,30\n4,40\n5,50\n", "a.csv");
    add("x,y\n2,1\n3,2\n4,3\n", "b.csv");
    auto& sel = state.analysis.selection;
    sel.an_cross_fileA_idx_var.set(0);
    sel.an_cross_fileB_idx_var.set(1);
    sel.an_cross_yA_var.set("y");
    sel.an_cross_yB_var.set("nope");
    EXPECT_EQ(run(&AnalysisController::_an_preview_cross),
              (Message{"warning", "警告", "X(A)/Y(A) または X(B)/Y(B) の指定が不正です。"}));
    sel.an_cross_yB_var.set("y");
    // X(A) and X(B) fall back to each record's X column.
    auto& s = state.analysis.cross;
    s.an_cross_yA_factor_var.set("2");
    // One invalid factor resets both to 1: at x = 2, A's 20 minus B's 1 gives 19, and at x = 3, 30
    // minus 2 gives 28, over the X values the two files share.
    s.an_cross_yB_factor_var.set("abc");  // both factors become 1
    s.an_cross_op_var.set("-");
    EXPECT_EQ(run(&AnalysisController::_an_preview_cross), Message{});
    EXPECT_EQ(text(), "x_AB,y_AB\n2,19\n3,28\n4,37\n");
    s.an_cross_align_var.set("index");
    s.an_cross_yB_factor_var.set("10");
    s.an_cross_outx_name_var.set(" ");
    EXPECT_EQ(run(&AnalysisController::_an_preview_cross), Message{});
    // Index alignment pairs the first three rows, as far as B reaches, and now both factors hold:
    // 2·10 − 10·1 = 10, 2·20 − 10·2 = 20, 2·30 − 10·3 = 30; the blank output name falls back to
    // x_AB.
    EXPECT_EQ(text(), "x_AB,y_AB\n1,10\n2,20\n3,30\n");
}

TEST_F(TransformPreviews, ExpressionTransform) {
    current("x,y\n1,2\n2,word\n3,4\n", "x", "y");
    auto& s = state.analysis.expr;
    s.an_expr_x_expr_var.set("floor(x/2) + i");
    s.an_expr_y_expr_var.set("y*1000");
    s.an_expr_outx_name_var.set("");
    EXPECT_EQ(run(&AnalysisController::_an_preview_expr), Message{});
    // i is the row index: x = 3 at i = 2 gives floor(1.5) + 2 = 3; the row with a non-numeric Y is
    // empty in both columns.
    EXPECT_EQ(text(), "x_expr,y_expr\n0,2000\n,\n3,4000\n");
    s.an_expr_x_expr_var.set("");
    s.an_expr_y_expr_var.set("1/0");
    run(&AnalysisController::_an_preview_expr);
    // An empty X expression passes X through, and 1/0 leaves every Y cell empty.
    EXPECT_EQ(text(), "x_expr,y_expr\n1,\n,\n3,\n");
}

TEST_F(TransformPreviews, ClipByXOrRows) {
    const auto clip = [&] { return run(&AnalysisController::_an_preview_clip); };
    // The clip warnings carry their own title, not the generic warning title.
    const auto warn = [](const char* text) { return Message{"warning", "範囲抽出", text}; };
    EXPECT_EQ(clip(), warn("解析ファイルを選択してください。"));
    std::string rows = "x,y\n";
    for (int i = 1; i <= 10; ++i) rows += std::to_string(i) + "," + std::to_string(i * 10) + "\n";
    rows += "nan,5\n";
    current(rows, "x", "zz");
    EXPECT_EQ(clip(), warn("X列とY列を選択してください。"));
    state.analysis.selection.an_y_var.set("y");
    auto& s = state.analysis.clip;
    EXPECT_EQ(clip(), warn("X最小/最大を数値で入力してください。"));
    s.an_clip_xmin_var.set(" 2 ");
    s.an_clip_xmax_var.set("1");
    // The bounds come in reversed (min 2, max 1) and are ordered, keeping x in [1, 2]; the header
    // is off, and numbers are written in the Plain style.
    EXPECT_EQ(clip(), Message{});
    EXPECT_EQ(text(), "1.0,10.0\n2.0,20.0\n");
    EXPECT_EQ(state.status_var.get(), "範囲抽出：2 点をプレビューしました。");
    s.an_clip_xmin_var.set("20");
    s.an_clip_xmax_var.set("30");
    EXPECT_EQ(clip(), warn("指定範囲にデータがありません。"));

    s.an_clip_mode_var.set("index");
    state.analysis.selection.an_out_include_header_var.set(true);
    struct Case {
        const char* start;
        const char* end;
        const char* message;
        const char* text;
    };
    // Rows are 1-based and inclusive. 2.9 to 4.9 truncates to rows 2 to 4, an end past the data
    // stops at row 10, and a start of 0 is raised to 1. The NaN-X row is dropped before counting,
    // so 9 to 99 yields two rows.
    const Case cases[] = {
        {"2", "4", nullptr, "x_clip,y_clip\n2.0,20.0\n3.0,30.0\n4.0,40.0\n"},
        {"2.9", "4.9", nullptr, "x_clip,y_clip\n2.0,20.0\n3.0,30.0\n4.0,40.0\n"},
        {"9", "99", nullptr, "x_clip,y_clip\n9.0,90.0\n10.0,100.0\n"},
        {"3", "3", nullptr, "x_clip,y_clip\n3.0,30.0\n"},
        {"0", "1", nullptr, "x_clip,y_clip\n1.0,10.0\n"},
        {"5", "3", "開始行は終了行より小さくしてください。", nullptr},
        {"abc", "3", "開始/終了行を入力してください。", nullptr},
        {"1", "", "開始/終了行を入力してください。", nullptr},
        {"nan", "3", "開始/終了行を入力してください。", nullptr},
    };
    for (const auto& c : cases) {
        s.an_clip_i_start_var.set(c.start);
        s.an_clip_i_end_var.set(c.end);
        const Message m = clip();
        if (c.message) {
            EXPECT_EQ(m, warn(c.message)) << c.start << ".." << c.end;
        } else {
            EXPECT_EQ(m, Message{}) << c.start << ".." << c.end;
            EXPECT_EQ(text(), c.text) << c.start << ".." << c.end;
        }
    }
    s.an_clip_outx_var.set("");
    s.an_clip_outy_var.set(" Y ");  // taken as it is
    s.an_clip_i_start_var.set("1");
    s.an_clip_i_end_var.set("1");
    clip();
    // The empty X name falls back to the input column "x", while the Y name keeps its spaces.
    EXPECT_EQ(text(), "x, Y \n1.0,10.0\n");

    current("x,y\nnan,1\n2,inf\n", "x", "y");
    // No row has both values finite (NaN X, infinite Y), so nothing is left to clip.
    EXPECT_EQ(clip(), warn("有効なデータ点が見つかりません。"));
}

TEST_F(TransformPreviews, ClipTakesTheViewLimitsLeftFirst) {
    // Without a main_x_limits callback, the entries are left untouched.
    an._an_clip_fill_from_axes();  // no graph: nothing happens
    EXPECT_EQ(state.analysis.clip.an_clip_xmin_var.get(), "");
    // The left limit goes to the minimum even though it is the larger value, and values are
    // written with six significant digits, so 0.1234567 becomes 0.123457.
    an.main_x_limits = [] { return std::pair{2.5, 0.1234567}; };
    an._an_clip_fill_from_axes();
    EXPECT_EQ(state.analysis.clip.an_clip_xmin_var.get(), "2.5");
    EXPECT_EQ(state.analysis.clip.an_clip_xmax_var.get(), "0.123457");
}

TEST_F(TransformPreviews, LowPassPreviewAndSeries) {
    EXPECT_EQ(run(&AnalysisController::_an_preview_lpf),
              (Message{"info", "情報", "先に解析ファイルを選択してください。"}));
    current("x,y\n0,0\n1,3\nword,100\n2,6\n3,9\n", "x", "y");
    auto& s = state.analysis.lowpass;
    s.an_lpf_ma_window_var.set(3);
    s.an_lpf_outx_name_var.set("");
    EXPECT_EQ(run(&AnalysisController::_an_preview_lpf), Message{});
    // After the "word" row is dropped, y = 0, 3, 6, 9, and a window of 3 gives 1.5 and 7.5 at the
    // ends; the empty output name becomes y_lp.
    EXPECT_EQ(text(), "x,y_lp\n0,1.5\n1,3\n2,6\n3,7.5\n");  // the row without X is left out first

    // fc: empty is 0 and leaves the input as it is; so does a word.
    s.an_lpf_method_var.set("一次IIR（RC）");
    // The one-pole method returns its input unchanged for an empty, non-numeric or negative fc.
    for (const char* fc : {"", "abc", "-1"}) {
        s.an_lpf_iir_fc_var.set(fc);
        EXPECT_EQ(an._an_lowpass_series(std::vector<double>{0, 1, 2}, std::vector<double>{5, 1, 7}),
                  (std::vector<double>{5, 1, 7}))
            << fc;
    }
    s.an_lpf_method_var.set("バターワース");
    s.an_lpf_iir_fc_var.set("0.1");
    const auto y = an._an_lowpass_series(std::vector<double>{0, 1, 2}, std::vector<double>{1, 1, 1});
    EXPECT_LT(y[0], 0.2);  // from rest
    // X and Y of different lengths throw Error.
    EXPECT_THROW(an._an_lowpass_series(std::vector<double>{0, 1}, std::vector<double>{1}), Error);

    current("x,y\nword,1\n", "x", "y");
    EXPECT_EQ(run(&AnalysisController::_an_preview_lpf),
              (Message{"warning", "警告", "有効な数値データがありません。"}));
}

TEST_F(TransformPreviews, FcEstimate) {
    const auto fc = [&] { return run(&AnalysisController::_an_estimate_fc); };
    auto& s = state.analysis.lowpass;
    EXPECT_EQ(fc(), (Message{"info", "fc 推定", "解析ファイルを選択してください。"}));
    // "zz" is not a column, so the estimate stops with an info message, not a warning.
    current("t,v\n0,1\n0.01,1\n0.02,1\n0.03,1\n", "zz", "v");
    EXPECT_EQ(fc(), (Message{"info", "fc 推定", "X列を選択してください。"}));
    state.analysis.selection.an_x_var.set("t");
    EXPECT_EQ(fc(), Message{});
    EXPECT_EQ(s.an_lpf_iir_fc_var.get(), "5");
    // A step of 0.01 gives fs 100 and Nyquist 50, and fc = 0.1 × 50 = 5, which is written into the
    // fc entry.
    EXPECT_EQ(state.status_var.get(), "fc 推定: fs≈100 Hz, Nyq≈50 Hz → fc≈5 Hz（k=0.1）");
    s.an_lpf_cv_mode_var.set(true);
    s.an_lpf_cv_scanrate_var.set("0.1");
    fc();
    EXPECT_EQ(s.an_lpf_iir_fc_var.get(), "0.5");
    // In CV mode the step becomes 0.01 / 0.1 = 0.1 s, so fs = 10, Nyquist = 5 and fc = 0.5.
    EXPECT_EQ(state.status_var.get(), "fc 推定: fs≈10 Hz, Nyq≈5 Hz → fc≈0.5 Hz（k=0.1）");
    for (const char* v : {"", "0", "abc", "-2"}) {
        s.an_lpf_cv_scanrate_var.set(v);
        EXPECT_EQ(fc(), (Message{"warning", "fc 推定", "走査速度 v を正の数で入力してください。"})) << v;
    }
    // Without a current record the row chosen in the list is used.
    state.analysis.selection.an_file_idx_var.set(-1);
    s.an_lpf_cv_mode_var.set(false);
    state.an_panel.an_list_choice_var.set(0);
    EXPECT_EQ(fc(), Message{});
    current("t,v\n1,1\n1,2\nnan,3\n", "t", "v");
    // The only steps are a repeat (0) and one involving NaN, so no usable ΔX remains.
    EXPECT_EQ(fc(), (Message{"warning", "fc 推定", "有効な ΔX が見つかりませんでした。"}));
}

TEST_F(TransformPreviews, SegmentExtractionAndCount) {
    auto& s = state.analysis.segdiv;
    const auto seg = [&] { return run(&AnalysisController::_an_preview_segdiv); };
    EXPECT_EQ(seg(), (Message{"warning", "警告", "解析対象のファイルを選択してください。"}));
    // The segment count label shows "-" while no record is chosen, and it updates when the
    // selection changes, without a preview run.
    EXPECT_EQ(s.an_segdiv_segcount_var.get(), "セグメント数：-");
    current("E,I\n0,0\n1,1\n2,2\n1,3\n0,4\n1,5\n2,6\n", "E", "I");
    // E runs 0, 1, 2, 1, 0, 1, 2 and turns at 2 and 0, giving three segments that share their
    // vertex points.
    EXPECT_EQ(s.an_segdiv_segcount_var.get(), "セグメント数：3");
    struct Case {
        const char* start;
        const char* end;
        const char* text;
    };
    // Segments are 1-based and inclusive; a range covering segments 1 and 2 repeats the shared
    // vertex (2, 2). A start or end that is not an integer sets both to 1, a start past the count
    // yields every row, an end past it stops at 3, and a full-width digit is read as 3.
    const Case cases[] = {
        {"2", "2", "x_seg,y_seg\n2,2\n1,3\n0,4\n"},
        {" 1 ", "2", "x_seg,y_seg\n0,0\n1,1\n2,2\n2,2\n1,3\n0,4\n"},
        {"abc", "3", "x_seg,y_seg\n0,0\n1,1\n2,2\n"},  // not an integer: both 1
        {"", "", "x_seg,y_seg\n0,0\n1,1\n2,2\n"},
        {"2.5", "3", "x_seg,y_seg\n0,0\n1,1\n2,2\n"},
        {"5", "9", "x_seg,y_seg\n0,0\n1,1\n2,2\n1,3\n0,4\n1,5\n2,6\n"},
        {"3", "9", "x_seg,y_seg\n0,4\n1,5\n2,6\n"},
        {"３", "3", "x_seg,y_seg\n0,4\n1,5\n2,6\n"},  // full-width digit
    };
    for (const auto& c : cases) {
        s.an_segdiv_start_var.set(c.start);
        s.an_segdiv_end_var.set(c.end);
        EXPECT_EQ(seg(), Message{}) << c.start;
        EXPECT_EQ(text(), c.text) << c.start << ".." << c.end;
    }
    // The minimum ΔX is larger than every step, so no turn counts and the data stays one segment.
    s.an_segdiv_dxmin_var.set("5");  // every step shorter: one segment
    EXPECT_EQ(s.an_segdiv_segcount_var.get(), "セグメント数：1");
    state.analysis.selection.an_y_var.set("nope");
    // An invalid Y resets the count label to "-", and the preview warns.
    EXPECT_EQ(s.an_segdiv_segcount_var.get(), "セグメント数：-");
    EXPECT_EQ(seg(), (Message{"warning", "警告", "X列／Y列の指定が正しくありません。"}));

    // The count drops only bad X; the extraction also drops bad Y.
    s.an_segdiv_dxmin_var.set("");
    current("E,I\n0,0\n1,x\n2,2\n1,3\n", "E", "I");
    // The count ignores the bad Y in row 1 and still finds the turn at E = 2; the extraction would
    // drop that row.
    EXPECT_EQ(s.an_segdiv_segcount_var.get(), "セグメント数：2");
    current("E,I\n0,x\n", "E", "I");
    // The only row has a bad Y, so extraction finds no valid points.
    EXPECT_EQ(seg(), (Message{"warning", "警告", "有効なデータ点がありません。"}));
}

}  // namespace
}  // namespace quorvex::analysis
