/*
 * Var<T> holds a value and a list of observers. observe returns a Subscription that detaches on
 * reset or destruction, and set runs every attached observer with the new value. The observers
 * live in the Var, so they are destroyed with it and a later reset does nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/Var.h"

namespace quorvex {
namespace {

// set does not compare with the old value, so equal values still notify.
TEST(Var, SetRunsObserversEvenForTheSameValue) {
    Var<std::string> title{"X軸"};
    std::vector<std::string> seen;
    auto sub = title.observe([&](const std::string& v) { seen.push_back(v); });
    EXPECT_EQ(title.get(), "X軸");
    title.set("t");
    title.set("t");
    EXPECT_EQ(seen, (std::vector<std::string>{"t", "t"}));
}

TEST(Var, SubscriptionDetaches) {
    Var<int> v{0};
    int calls = 0;
    {
        auto sub = v.observe([&](int) { ++calls; });
        v.set(1);
    }
    v.set(2);
    // Only the set made while sub was in scope counted.
    EXPECT_EQ(calls, 1);

    auto sub = v.observe([&](int) { ++calls; });
    sub.reset();
    v.set(3);
    EXPECT_EQ(calls, 1);
    // Both subscriptions are gone, so nothing is left attached.
    EXPECT_EQ(v.observer_count(), 0u);
}

TEST(Var, ObserverMayDetachAnotherWhileRunning) {
    Var<int> v{0};
    int second_calls = 0;
    Subscription second;
    // Resetting a subscription during set, before its observer has run, keeps that observer from
    // running in the same set.
    auto first = v.observe([&](int) { second.reset(); });
    second = v.observe([&](int) { ++second_calls; });
    v.set(1);
    EXPECT_EQ(second_calls, 0);
}

TEST(Var, SubscriptionOutlivingVarIsHarmless) {
    Subscription sub;
    const auto token = std::make_shared<int>(0);
    {
        Var<int> v{0};
        sub = v.observe([token](int) {});
        // The second count is the copy of token captured by the observer held in the Var.
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);  // the observer went with the Var, not with the subscription
    sub.reset();                      // must not touch the destroyed Var
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace quorvex
