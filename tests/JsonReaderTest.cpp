// JSON from outside: the nesting limit, whole documents and arrays read element by element, and the settings
// file that is read through it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/JsonReader.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

namespace {

using platform::JsonReader;
using Failure = JsonReader::Result::Failure;
using nlohmann::json;

// Joins depth copies of open, then inner, then depth copies of close, so nested(2, "[", "", "]")
// gives "[[]]". depth counts repetitions, not levels: an open text such as "[{\"k\":" adds an
// array and an object each time, two levels per repetition.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonReaderTest, WholeDocumentsUpToTheDepthLimit) {
    // The pairs at 64 and 65 repetitions sit on either side of the limit, for objects and for
    // arrays. The NUL case needs its explicit length: 2 characters of "{}", the NUL and 7 of
    // "garbage" make 10, while a string built from the bare literal would end before the NUL.
    struct Case {
        std::string text;
        Failure failure;
    } cases[] = {
        {nested(64, "{\"a\":", "1", "}"), Failure::None},
        {nested(64, "[", "", "]"), Failure::None},
        {nested(65, "{\"a\":", "1", "}"), Failure::TooDeep},
        {nested(65, "[", "", "]"), Failure::TooDeep},
        {nested(10000, "[{\"k\":", "null", "}]"), Failure::TooDeep},
        {"{\"a\": 1} x", Failure::Syntax},
        {"{\"a\": }", Failure::Syntax},
        {"", Failure::Syntax},
        {"\"just a string\"", Failure::None},
        {std::string("{}\0garbage", 10), Failure::Syntax},  // the library would stop reading at the NUL
    };
    for (const Case& c : cases) {
        // The trace is cut to 40 characters because the largest case is about 80000 characters
        // long.
        SCOPED_TRACE(c.text.substr(0, 40));
        json out;
        JsonReader::Result r = JsonReader::parse(c.text, out);
        EXPECT_EQ(r.failure, c.failure) << r.message;
        // Only an accepted text is compared with the library's own result; json::parse throws on
        // the texts with a syntax error.
        if (c.failure == Failure::None) {
            EXPECT_EQ(out, json::parse(c.text));
        }
        if (c.failure == Failure::TooDeep) {
            EXPECT_EQ(r.message, "nested too deep (more than 64 levels)");
        }
    }
    std::istringstream stream("{\"a\": {\"b\": [1, 2]}}");
    json out;
    ASSERT_TRUE(JsonReader::parse(stream, out).ok());
    EXPECT_EQ(out["a"]["b"][1], 2);
}

TEST(JsonReaderTest, ANulByteRefusesAnArrayBeforeAnyElementIsHandedOver) {
    int handed = 0;
    // The array takes offsets 0 to 7, so the first NUL is at offset 8, the one the message names.
    // The length 11 also takes in the literal's closing NUL.
    JsonReader::Result r = JsonReader::forEachElement<json>(std::string("[{}, {}]\0[", 11), [&](json&) {
        ++handed;
        return true;
    });
    EXPECT_EQ(r.failure, Failure::Syntax);
    EXPECT_EQ(r.message, "parse error: a NUL byte at offset 8");
    // Two complete elements stand before the NUL, so a count of zero shows that the whole text is
    // checked before the first callback.
    EXPECT_EQ(handed, 0);
}

TEST(JsonReaderTest, ArraysAreHandedOverOneElementAtATime) {
    std::vector<json> seen;
    // The element arrives as a mutable reference, so the callback may move it out; returning true
    // asks for the next one.
    auto collect = [&](json& e) {
        seen.push_back(std::move(e));
        return true;
    };
    // The brackets, braces and comma inside the first string must not be taken for the end of an
    // element.
    ASSERT_TRUE(
        JsonReader::forEachElement<json>(R"([{"s":"}{,]"}, 7, "x", [1, {"b": null}], {}])", collect).ok());
    EXPECT_EQ(seen, (std::vector<json>{json{{"s", "}{,]"}}, 7, "x", json::parse(R"([1, {"b": null}])"),
                                       json::object()}));

    seen.clear();
    // Returns true at size 1 and false at size 2, which ends the reading after the second element.
    auto firstTwo = [&](json& e) {
        seen.push_back(e);
        return seen.size() < 2;
    };
    // The text is broken after the 3, yet the result is ok, because nothing behind the stopping
    // point is judged.
    JsonReader::Result stopped = JsonReader::forEachElement<json>("[1, 2, 3, this is never read", firstTwo);
    EXPECT_TRUE(stopped.ok()) << stopped.message;
    EXPECT_EQ(seen, (std::vector<json>{1, 2}));

    // handedOver counts the elements delivered before the failure: they are not taken back. The
    // outer array is a level too, so 1 + 64 = 65 is refused after the element 1, while 1 + 63 = 64
    // passes.
    struct Case {
        std::string text;
        Failure failure;
        size_t handedOver;
    } cases[] = {
        {"[]", Failure::None, 0},
        {"{\"a\": [1]}", Failure::NotAnArray, 0},
        {"42", Failure::NotAnArray, 0},
        {"[1, 2", Failure::Syntax, 2},
        {"[1, 2] [3]", Failure::Syntax, 2},
        {"[1, " + nested(64, "[", "", "]") + "]", Failure::TooDeep, 1},
        {"[1, " + nested(63, "[", "", "]") + "]", Failure::None, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        seen.clear();
        JsonReader::Result r = JsonReader::forEachElement<json>(c.text, collect);
        EXPECT_EQ(r.failure, c.failure) << r.message;
        EXPECT_EQ(seen.size(), c.handedOver);
    }
}

TEST(SettingsFileTest, NestedObjectsBecomeDottedKeysAndTooDeepIsRefusedWhole) {
    testsupport::TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) {
        std::string path = (dir.path / name).string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to loadFile.
        std::ofstream(path) << text;
        return path;
    };
    // The settings are shared by the whole process, so they are emptied before each load that is
    // checked for its keys and again at the end.
    platform::settings::clear();
    EXPECT_EQ(platform::settings::loadFile(write("good.json", R"({"promo": {"url": "http://x", "n": 3,
              "deep": {"er": {"est": true}}}, "ads": {"ids": ["a", "b"]}, "top": "t"})")),
              "");
    EXPECT_EQ(platform::settings::getString("promo.url", ""), "http://x");
    EXPECT_EQ(platform::settings::getInt("promo.n", 0), 3);
    EXPECT_TRUE(platform::settings::getBool("promo.deep.er.est", false));
    // An array is not split into keys; it is kept as compact JSON text under its own key.
    EXPECT_EQ(platform::settings::getString("ads.ids", ""), R"(["a","b"])");
    EXPECT_EQ(platform::settings::getString("top", ""), "t");

    platform::settings::clear();
    std::string deep = nested(10000, "{\"a\":", "1", "}");
    // "keep" comes before the deep part, so a loader that stored keys while reading would already
    // have taken it.
    EXPECT_EQ(platform::settings::loadFile(write("deep.json", "{\"keep\": 1, \"x\": " + deep + "}")),
              "nested too deep (more than 64 levels)");
    EXPECT_FALSE(platform::settings::has("keep")) << "nothing of a refused file is taken";
    EXPECT_EQ(platform::settings::loadFile(write("list.json", "[1]")), "not a JSON object");
    // rfind with position 0 gives 0 only when the message starts with this text; the parser's own
    // details after it are left open.
    EXPECT_EQ(platform::settings::loadFile(write("bad.json", "{\"a\" 1}")).rfind("not JSON: parse error", 0),
              0u);
    EXPECT_EQ(platform::settings::loadFile((dir.path / "missing.json").string()), "cannot be read");
    platform::settings::clear();
}

}  // namespace
