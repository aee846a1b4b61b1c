// The recent-projects list: most recent first, one entry per file, at most ten.

#include <gtest/gtest.h>

#include "core/app/RecentProjects.h"

namespace quorvex {
namespace {

using Paths = std::vector<std::string>;

// Counts down, so numbered(10, 1) gives ten paths from 10 to 1, newest first.
Paths numbered(int from, int to) {
    Paths out;
    for (int i = from; i >= to; --i) out.push_back("/p/" + std::to_string(i) + ".quorvexz");
    return out;
}

TEST(RecentProjects, TouchingOrdersForgetsAndLimits) {
    struct Case {
        const char* what;
        Paths start;
        Paths touched;
        Paths expected;
    };
    // Two spellings: touching /p/x/../b moves b to the front, then /p/./a moves a there, leaving
    // a, b in normal form. Eleventh: 11 goes in front and 1 drops out. A repeat in a full list
    // moves 1 to the front and keeps ten entries.
    const Case cases[] = {
        {"newest first", {}, {"/p/a.quorvexz", "/p/b.quorvexz"}, {"/p/b.quorvexz", "/p/a.quorvexz"}},
        {"a repeat moves to the front",
         {"/p/a.quorvexz", "/p/b.quorvexz", "/p/c.quorvexz"},
         {"/p/c.quorvexz"},
         {"/p/c.quorvexz", "/p/a.quorvexz", "/p/b.quorvexz"}},
        {"two spellings of one file are one entry",
         {"/p/a.quorvexz", "/p/b.quorvexz"},
         {"/p/x/../b.quorvexz", "/p/./a.quorvexz"},
         {"/p/a.quorvexz", "/p/b.quorvexz"}},
        {"the eleventh pushes the oldest out", numbered(10, 1), {"/p/11.quorvexz"}, numbered(11, 2)},
        {"a repeat in a full list pushes nothing out", numbered(10, 1), {"/p/1.quorvexz"},
         [] {
             Paths p = numbered(10, 2);
             p.insert(p.begin(), "/p/1.quorvexz");
             return p;
         }()},
        {"an empty text is no project", {"/p/a.quorvexz"}, {""}, {"/p/a.quorvexz"}},
    };
    // Each case builds a new list and touches its paths in order, and every result stays within
    // kLimit.
    for (const auto& c : cases) {
        RecentProjects list(c.start);
        for (const auto& p : c.touched) list.touch(p);
        EXPECT_EQ(list.paths(), c.expected) << c.what;
        EXPECT_LE(list.paths().size(), RecentProjects::kLimit) << c.what;
    }
}

TEST(RecentProjects, ForgettingRemovesOnlyThatFile) {
    RecentProjects list({"/p/a.quorvexz", "/p/b.quorvexz", "/p/c.quorvexz"});
    // forget normalizes its argument the same way as touch, so another spelling removes b, and an
    // unknown path changes nothing.
    list.forget("/p/q/../b.quorvexz");
    EXPECT_EQ(list.paths(), (Paths{"/p/a.quorvexz", "/p/c.quorvexz"}));
    list.forget("/p/unknown.quorvexz");
    EXPECT_EQ(list.paths(), (Paths{"/p/a.quorvexz", "/p/c.quorvexz"}));
}

// A list read back from the user's settings may hold anything an older or edited store held.
TEST(RecentProjects, ARememberedListIsCleanedUp) {
    Paths stored = {"", "/p/a.quorvexz", "/p/./a.quorvexz"};
    for (const auto& p : numbered(12, 1)) stored.push_back(p);
    // Loading drops the empty text and the second spelling of a, keeping the first one. It then
    // keeps entries in stored order up to ten: a plus 12 down to 4 is ten, so 3, 2 and 1 are cut.
    const RecentProjects list(stored);
    Paths expected = {"/p/a.quorvexz"};
    for (const auto& p : numbered(12, 4)) expected.push_back(p);
    EXPECT_EQ(list.paths(), expected);
    EXPECT_TRUE(RecentProjects().empty());
}

TEST(RecentProjects, RelativePathsBecomeAbsolute) {
    RecentProjects list;
    // A relative path is made absolute against the current directory, so only its start and end
    // can be checked.
    list.touch("rel/p.quorvexz");
    ASSERT_EQ(list.paths().size(), 1u);
    EXPECT_EQ(list.paths()[0].front(), '/');
    EXPECT_TRUE(list.paths()[0].ends_with("/rel/p.quorvexz"));
    // Touching the stored absolute form again matches the existing entry instead of adding a
    // second.
    list.touch(list.paths()[0]);
    EXPECT_EQ(list.paths().size(), 1u);
}

}  // namespace
}  // namespace quorvex
