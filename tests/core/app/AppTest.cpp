/*
 * Checks three pieces of the app layer. A Debouncer runs on a ManualScheduler whose clock moves
 * only through advance(). _log writes a message both to the status variable and as an Info record
 * to the global logger. Hook objects do nothing while empty and forward arguments and results once
 * assigned. The logger tests clear the global sinks before and after, so only a local capture sees
 * records and no lambda over locals outlives its test.
 */
#include <gtest/gtest.h>

#include "core/app/AppState.h"
#include "core/app/Debouncer.h"
#include "core/app/Hooks.h"
#include "core/app/ManualScheduler.h"
#include "core/base/Log.h"

namespace quorvex {
namespace {

using namespace std::chrono_literals;

TEST(Debounce, BurstUnderOneKeyRunsOnceAfterTheLastCall) {
    ManualScheduler scheduler;
    Debouncer debouncer(scheduler);
    int redraws = 0, other = 0;
    // No delay is given here; the timings below fit a default of 150 ms, replaced by the second
    // call at 100 ms and so due at 250 ms.
    debouncer._debounce("redraw", [&] { ++redraws; });
    scheduler.advance(100ms);
    debouncer._debounce("redraw", [&] { ++redraws; });
    // A different key keeps its own timer, so the 30 ms legend call runs at 130 ms without
    // touching the redraw timer.
    debouncer._debounce(
        "legend", [&] { ++other; }, 30ms);
    scheduler.advance(100ms);  // 200 ms: the first timer was replaced, the second is due at 250
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(debouncer.pending("redraw"));
    scheduler.advance(50ms);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(debouncer.pending("redraw"));
    // Once the redraw has run, the scheduler holds no tasks, so a fired debounce leaves nothing
    // queued.
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(AppLog, StatusLineAndInfoRecord) {
    AppState state;
    EXPECT_EQ(state.status_var.get(), "準備完了");
    std::vector<std::pair<log::Level, std::string>> records;
    log::logger().clear_sinks();
    // The sink is registered at Debug, yet the one record arrives at Info, so _log logs at Info.
    log::logger().add_sink(log::Level::Debug,
                           [&](const log::Record& r) { records.emplace_back(r.level, std::string(r.message)); });
    _log(state, "3 ファイルを追加しました");
    log::logger().clear_sinks();
    EXPECT_EQ(state.status_var.get(), "3 ファイルを追加しました");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].first, log::Level::Info);
    EXPECT_EQ(records[0].second, "3 ファイルを追加しました");
}

TEST(AppLog, FailingStatusObserverDoesNotStopLogging) {
    AppState state;
    // The subscription in sub stays held for the whole test, so the throwing observer is present
    // when _log updates the status.
    auto sub = state.status_var.observe([](const std::string&) { throw std::runtime_error("widget gone"); });
    int logged = 0;
    log::logger().clear_sinks();
    log::logger().add_sink(log::Level::Info, [&](const log::Record&) { ++logged; });
    // The exception from the observer must not escape _log, and the record still reaches the sink.
    EXPECT_NO_THROW(_log(state, "done"));
    log::logger().clear_sinks();
    EXPECT_EQ(logged, 1);
}

// An unconnected hook is a switched-off feature: calls do nothing and yield no value.
TEST(Hook, EmptyDoesNothingConnectedPassesArgumentsAndResult) {
    Hook<std::vector<double>(std::span<const double>, std::span<const double>)> lowpass;
    const std::vector<double> xs{1, 2}, ys{3, 4};
    EXPECT_FALSE(lowpass);
    // Calling an empty hook returns an optional with no value instead of failing.
    EXPECT_FALSE(lowpass(xs, ys).has_value());
    lowpass = [](std::span<const double> x, std::span<const double> y) {
        return std::vector<double>{x[0] + y[0], x[1] + y[1]};
    };
    // A connected hook's result is wrapped in the optional, which compares equal to the plain
    // vector.
    EXPECT_EQ(lowpass(xs, ys), (std::vector<double>{4, 6}));

    Hooks hooks;
    hooks.plot();  // nothing connected: no effect, no failure
    std::vector<std::string> added;
    hooks._an_add_dataset = [&](AnalysisDataset record, std::string label, bool select) {
        added.push_back(record.path + "|" + label + (select ? "|select" : ""));
    };
    AnalysisDataset record;
    record.path = ":func: f";
    // The record is passed by value and moved in; the callback builds path|label|select to show
    // every argument arrived.
    hooks._an_add_dataset(std::move(record), ":func: f", true);
    EXPECT_EQ(added, std::vector<std::string>{":func: f|:func: f|select"});
}

}  // namespace
}  // namespace quorvex
