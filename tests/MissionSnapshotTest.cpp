// The saved mission's text: what encode writes decode reads back field for field, and every way a file from
// outside can be wrong (cut short, another version, a field missing, of the wrong kind or out of range, too
// big, too deep) is refused with a reason, never a crash.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "mission/MissionSnapshot.h"

namespace {

// The mission both tests build on. The refusal table damages one field of it at a time, so it has
// to be acceptable itself: otherwise a case could be refused for something other than the field it
// names.
MissionSnapshot sample() {
    MissionSnapshot s;
    s.level = 6;
    s.tasks = 2;
    s.timeRemaining = 332.5f;
    s.bike = {{301.25f, 9214.5f, 135.5f}, 91.75f};
    s.speed = 4.5f;
    s.assisted = true;
    s.riders = {false, true};
    // One figure is shown and one hidden, at different places, so a reader that loses the flag or
    // swaps the order is caught.
    s.figures = {{true, {{257.8f, 9214.6f, 133.1f}, 180}}, {false, {{299.5f, 9214.7f, 54.7f}, 0}}};
    // More digits than a float carries, so a pass through float anywhere between writing and
    // reading fails the EXPECT_DOUBLE_EQ below.
    s.elapsed = 87.123456789;
    // legStart lies within elapsed, 61.5 against 87.12, and so does the single leg. The table
    // breaks this with a legStart of 100 and a leg of 1000.
    s.legStart = 61.5;
    s.legs = {61.5};
    return s;
}

}  // namespace

TEST(MissionSnapshot, WhatIsWrittenReadsBackAsItWas) {
    const MissionSnapshot s = sample();
    std::string why;
    auto back = MissionSnapshot::decode(s.encode(), why);
    // A refusal gives an empty result, so the test has to stop here before back is dereferenced.
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->level, 6);
    EXPECT_EQ(back->tasks, 2);
    EXPECT_FLOAT_EQ(back->timeRemaining, 332.5f);
    EXPECT_EQ(back->bike.position, s.bike.position);
    EXPECT_FLOAT_EQ(back->bike.yaw, 91.75f);
    EXPECT_FLOAT_EQ(back->speed, 4.5f);
    EXPECT_TRUE(back->assisted);
    EXPECT_EQ(back->riders, s.riders);
    ASSERT_EQ(back->figures.size(), 2u);
    EXPECT_TRUE(back->figures[0].shown);
    EXPECT_FALSE(back->figures[1].shown);
    EXPECT_EQ(back->figures[1].pose.position, s.figures[1].pose.position);
    EXPECT_DOUBLE_EQ(back->elapsed, 87.123456789) << "the ride's clock keeps its precision";
    EXPECT_DOUBLE_EQ(back->legStart, 61.5);
    EXPECT_EQ(back->legs, s.legs);
    EXPECT_LT(s.encode().size(), MissionSnapshot::kMaxBytes / 10);
}

TEST(MissionSnapshot, RefusesWhatIsNotASoundSnapshotOfThisVersion) {
    using nlohmann::json;
    const json good = json::parse(sample().encode());
    // Works on a fresh copy of the good record, so cases can't affect each other. The pointer
    // reaches into nested objects and lists, and assigning through it adds a key that isn't there
    // yet, which the "/extra" check at the end relies on.
    auto with = [&](const char* pointer, json value) {
        json j = good;
        j[json::json_pointer(pointer)] = std::move(value);
        return j.dump();
    };
    auto without = [&](const char* key) {
        json j = good;
        j.erase(key);
        return j.dump();
    };
    const std::string whole = good.dump();
    // The reason is a fragment looked for in the message, so the rest of the wording may change.
    // Some texts are valid JSON on purpose: the 40 nested lists are balanced, and the oversized
    // text is only spaces before a good record, so depth and size alone must cause the refusal.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), "not readable"},
        {"empty", "", "not readable"},
        {"not JSON", "mission 6, task 2", "not readable"},
        {"a list", "[1, 2]", "not a record"},
        {"nested too deep", std::string(40, '[') + std::string(40, ']'), "not readable"},
        {"no version", without("version"), "no version"},
        {"another version", with("/version", 2), "version 2"},
        {"version as text", with("/version", "1"), "no version"},
        {"level 0", with("/level", 0), "level"},
        {"level 16", with("/level", 16), "level"},
        {"level not whole", with("/level", 6.5), "level"},
        {"tasks negative", with("/tasks", -1), "tasks"},
        {"tasks huge", with("/tasks", 1000000000000LL), "tasks"},
        {"no time left", with("/timeRemaining", 0), "no time left"},
        {"time huge", with("/timeRemaining", 1e30), "timeRemaining"},
        {"time as text", with("/timeRemaining", "300"), "timeRemaining"},
        {"no bike", without("bike"), "bike"},
        {"bike x as text", with("/bike/x", "301"), "x"},
        {"bike far out", with("/bike/z", 1e12), "z"},
        {"too fast", with("/bike/speed", 500), "speed"},
        {"assisted as a number", with("/assisted", 1), "assisted"},
        {"riders not a list", with("/riders", true), "riders"},
        {"too many riders", with("/riders", json(std::vector<bool>(33, false))), "riders"},
        {"a rider not true or false", with("/riders/1", "yes"), "rider"},
        {"a figure without shown", with("/figures/0", json{{"x", 1}, {"y", 2}, {"z", 3}, {"yaw", 0}}),
         "shown"},
        {"a figure not a record", with("/figures/0", 7), "figure"},
        {"no clock", without("clock"), "clock"},
        {"clock backwards", with("/clock/legStart", 100), "backwards"},
        {"a leg longer than the ride", with("/clock/legs/0", 1000), "leg"},
        {"a leg as text", with("/clock/legs/0", "61"), "leg"},
        {"too big", std::string(MissionSnapshot::kMaxBytes, ' ') + whole, "larger than"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by an earlier case can't satisfy this
        // one.
        std::string why;
        EXPECT_FALSE(MissionSnapshot::decode(c.text, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    std::string why;
    // Also shows that the record made by the helper is accepted when nothing in it is damaged, so
    // the refusals above come from the changed fields.
    EXPECT_TRUE(MissionSnapshot::decode(with("/extra", "a later field"), why))
        << "unknown fields are ignored";
}
