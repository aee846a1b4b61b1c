/*
 * Tests a SettingField table that maps names to members of Sample, either Var<T> or plain, with
 * each field's SettingType worked out at compile time from the member type. setting_from_text
 * parses text for a type, and setting_to_text gives its canonical form. find_setting and
 * append_settings hand out SettingRefs that read and write the member; writes to a Var go through
 * set and so run its observers, and every error message starts with the setting's name.
 */
#include "core/base/SettingsTable.h"

#include <gtest/gtest.h>

#include "core/base/Error.h"

namespace quorvex {
namespace {

// The members cover all four setting types, in both Var and plain form.
struct Sample {
    Var<std::string> name_var{"a"};
    Var<bool> on_var{false};
    Var<int> count_var{3};
    Var<double> width_var{1.5};
    std::string plain_text = "p";
    double plain_number = 2.0;
};

// Tests index the refs by position, so the order of this table matters.
constexpr SettingField<Sample> kSampleTable[] = {
    {"name", &Sample::name_var},         {"on", &Sample::on_var},
    {"count", &Sample::count_var},       {"width", &Sample::width_var},
    {"plain_text", &Sample::plain_text}, {"plain_number", &Sample::plain_number},
};

static_assert(kSampleTable[2].type() == SettingType::Integer);
// A plain double maps to the same Number type as Var<double>.
static_assert(kSampleTable[5].type() == SettingType::Number);

TEST(SettingsTable, TextFormsOfEachType) {
    struct Case {
        SettingType type;
        const char* text;
        const char* canonical;
    };
    const Case cases[] = {
        {SettingType::Text, " 日本語, \"q\" ", " 日本語, \"q\" "},  // text is kept as typed
        {SettingType::Flag, "1", "true"},
        {SettingType::Flag, " TRUE ", "true"},
        {SettingType::Flag, "0", "false"},
        {SettingType::Flag, "False", "false"},
        {SettingType::Integer, "-12", "-12"},
        {SettingType::Integer, " 7.0 ", "7"},
        {SettingType::Integer, "1e3", "1000"},
        {SettingType::Integer, "2147483647", "2147483647"},
        {SettingType::Integer, "-2147483648", "-2147483648"},
        {SettingType::Integer, "１２", "12"},  // full-width digits, as the float syntax takes them
        {SettingType::Number, "2", "2.0"},
        {SettingType::Number, "0.1", "0.1"},
        {SettingType::Number, "1e-5", "1e-05"},
        {SettingType::Number, "1_000.5", "1000.5"},
        {SettingType::Number, "-1.5e+20", "-1.5e+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // "s" only labels error messages. Integers go through the float syntax and must be
        // integral and fit in an int, which is why " 7.0 " and "1e3" are accepted.
        EXPECT_EQ(setting_to_text(setting_from_text(c.type, "s", c.text)), c.canonical);
        // The canonical form reads back to itself.
        EXPECT_EQ(setting_to_text(setting_from_text(c.type, "s", c.canonical)), c.canonical);
    }
}

TEST(SettingsTable, BadTextNamesTheSettingAndQuotesTheText) {
    struct Case {
        SettingType type;
        const char* text;
        const char* message;
    };
    // Integer limits are those of a 32-bit int, and Number rejects any non-finite result,
    // including overflow such as 1e999.
    const Case cases[] = {
        {SettingType::Flag, "yes", "w: expected 1, 0, true or false, got \"yes\""},
        {SettingType::Flag, "", "w: expected 1, 0, true or false, got \"\""},
        {SettingType::Flag, "2", "w: expected 1, 0, true or false, got \"2\""},
        {SettingType::Integer, "2.5", "w: expected an integer, got \"2.5\""},
        {SettingType::Integer, "", "w: expected an integer, got \"\""},
        {SettingType::Integer, "nan", "w: expected an integer, got \"nan\""},
        {SettingType::Integer, "inf", "w: expected an integer, got \"inf\""},
        {SettingType::Integer, "0x10", "w: expected an integer, got \"0x10\""},
        {SettingType::Integer, "2147483648", "w: integer out of range: \"2147483648\""},
        {SettingType::Integer, "-2147483649", "w: integer out of range: \"-2147483649\""},
        {SettingType::Number, "abc", "w: expected a finite number, got \"abc\""},
        {SettingType::Number, "1,5", "w: expected a finite number, got \"1,5\""},
        {SettingType::Number, "nan", "w: expected a finite number, got \"nan\""},
        {SettingType::Number, "-inf", "w: expected a finite number, got \"-inf\""},
        {SettingType::Number, "1e999", "w: expected a finite number, got \"1e999\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            setting_from_text(c.type, "w", c.text);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(SettingsTable, RefsReadAndWriteVarsThroughTheirObservers) {
    Sample s;
    int seen = 0;
    // sub must stay alive, because dropping it would detach the observer before the write.
    auto sub = s.count_var.observe([&](const int& v) { seen = v; });
    // Lookup is by table name, not member name, and a missing name gives an empty result.
    const auto count = find_setting(s, kSampleTable, "count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->type(), SettingType::Integer);
    count->set_text("42");
    EXPECT_EQ(s.count_var.get(), 42);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(std::get<int>(count->value()), 42);
    // target returns the member's address only when the requested type matches exactly, and
    // nullptr otherwise.
    EXPECT_EQ(count->target<Var<int>>(), &s.count_var);
    EXPECT_EQ(count->target<Var<double>>(), nullptr);

    // A failed conversion leaves the value and runs no observer.
    seen = 0;
    EXPECT_THROW(count->set_text("x"), Error);
    EXPECT_EQ(s.count_var.get(), 42);
    EXPECT_EQ(seen, 0);

    EXPECT_FALSE(find_setting(s, kSampleTable, "count_var"));
    EXPECT_FALSE(find_setting(s, kSampleTable, ""));
}

TEST(SettingsTable, PlainMembersAndTypedValues) {
    Sample s;
    std::vector<SettingRef> refs;
    append_settings(refs, s, kSampleTable);
    ASSERT_EQ(refs.size(), std::size(kSampleTable));
    EXPECT_EQ(refs[4].name(), "plain_text");
    EXPECT_EQ(refs[4].text(), "p");
    refs[4].set(std::string("q"));
    EXPECT_EQ(s.plain_text, "q");

    // A number setting takes an integer value (a project file may store 2 for 2.0); nothing else
    // crosses kinds.
    refs[5].set(3);
    EXPECT_EQ(s.plain_number, 3.0);
    refs[3].set(0.25);
    EXPECT_EQ(s.width_var.get(), 0.25);
    try {
        // An integer setting refuses a double value, even an integral one.
        refs[2].set(2.0);
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "count: expected integer, got number");
    }
    EXPECT_THROW(refs[1].set(std::string("true")), Error);
    EXPECT_THROW(refs[0].set(true), Error);
    // Each refused set left its member unchanged.
    EXPECT_EQ(s.count_var.get(), 3);
    EXPECT_FALSE(s.on_var.get());
    EXPECT_EQ(s.name_var.get(), "a");

    // same_target compares the members the refs point to, not the ref objects.
    EXPECT_TRUE(refs[2].same_target(*find_setting(s, kSampleTable, "count")));
    EXPECT_FALSE(refs[2].same_target(refs[3]));
}

}  // namespace
}  // namespace quorvex
