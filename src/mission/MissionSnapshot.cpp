/*
 * Turns a mission in progress into JSON text and back, and keeps that text under one file name.
 * Loading passes the bytes to decode, which checks size, syntax, version and then the fields, and
 * gives up at the first failure. A text that fails is logged and its file removed, so it is not
 * tried again. The resume request is separate from the file: it waits in the engine's state until
 * it is taken.
 */
#include "mission/MissionSnapshot.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/FileStore.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Services.h"

using nlohmann::json;

namespace {

// A snapshot has one level of nesting below its record (the bike, the figures' poses).
constexpr int kMaxDepth = 4;

// An empty optional means no resume was asked for.
struct PendingResume {
    std::optional<MissionSnapshot> snapshot;
};

json poseJson(const Pose& p) {
    return {{"x", p.position.x}, {"y", p.position.y}, {"z", p.position.z}, {"yaw", p.yaw}};
}

// Readers of one field: false, with `why` naming the field, when it is missing or out of bounds.
template <class Number>
bool readNumber(const json& o, const char* key, double limit, Number& out, std::string& why) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) {
        why = std::string("no number ") + key;
        return false;
    }
    const double v = it->get<double>();
    // The limit works both ways, so negative values pass here and decode tests the sign where it
    // matters. NaN compares false with any limit, hence the separate finite test.
    if (!std::isfinite(v) || std::abs(v) > limit) {
        why = std::string(key) + " out of range";
        return false;
    }
    out = static_cast<Number>(v);
    return true;
}

// Both bounds are inclusive. A number written as 3.0 is refused, since JSON reads it as a float.
bool readInt(const json& o, const char* key, int lo, int hi, int& out, std::string& why) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) {
        why = std::string("no whole number ") + key;
        return false;
    }
    // Read wide and narrowed only after the range test: 5000000000 is refused instead of being cut
    // down to some int that might fit.
    const auto v = it->get<long long>();
    if (v < lo || v > hi) {
        why = std::string(key) + " out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool readBool(const json& o, const char* key, bool& out, std::string& why) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_boolean()) {
        why = std::string("no true or false ") + key;
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Stops at the first bad field, so `why` names that one. A value that is not an object returns
// false with `why` untouched.
bool readPose(const json& o, Pose& out, std::string& why) {
    constexpr float kMax = MissionSnapshot::kMaxCoordinate;
    return o.is_object() && readNumber(o, "x", kMax, out.position.x, why) &&
           readNumber(o, "y", kMax, out.position.y, why) && readNumber(o, "z", kMax, out.position.z, why) &&
           readNumber(o, "yaw", kMax, out.yaw, why);
}

// `out` points into `o` and copies nothing, so the parsed document must outlive its use.
bool readArray(const json& o, const char* key, const json*& out, std::string& why) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() > MissionSnapshot::kMaxSlots) {
        why = std::string("no list ") + key + " of at most " + std::to_string(MissionSnapshot::kMaxSlots);
        return false;
    }
    out = &*it;
    return true;
}

platform::FileStore& files() {
    return *platform::services().files;
}

}  // namespace

std::string MissionSnapshot::encode() const {
    // An explicit array, so that a mission without figures writes [] and not null, which readArray
    // would refuse.
    json figureList = json::array();
    for (const Figure& f : figures) {
        json j = poseJson(f.pose);
        j["shown"] = f.shown;
        figureList.push_back(std::move(j));
    }
    // The speed travels inside the bike's record, next to the pose keys, and decode looks for it
    // there.
    json bikeJson = poseJson(bike);
    bikeJson["speed"] = speed;
    json clock = {{"elapsed", elapsed}, {"legStart", legStart}, {"legs", legs}};
    json j = {
        {"version", kVersion}, {"level", level},       {"tasks", tasks},   {"timeRemaining", timeRemaining},
        {"bike", bikeJson},    {"assisted", assisted}, {"riders", riders}, {"figures", figureList},
        {"clock", clock}};
    return j.dump() + "\n";
}

// Fills a local snapshot and returns it only when every check has passed, so a caller never sees a
// half-read one. The keys must match those encode writes.
std::optional<MissionSnapshot> MissionSnapshot::decode(std::string_view text, std::string& why) {
    if (text.size() > kMaxBytes) {
        why = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    json j;
    if (auto r = platform::JsonReader::parse(text, j, kMaxDepth); !r.ok()) {
        why = "not readable: " + r.message;
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "not a record";
        return std::nullopt;
    }
    // Checked before the other fields, so that a text of another version is refused for its
    // version and not for some field it lacks.
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer()) {
        why = "no version";
        return std::nullopt;
    }
    if (version->get<long long>() != kVersion) {
        why = "version " + version->dump() + " is not one this game reads";
        return std::nullopt;
    }
    MissionSnapshot s;
    const json* riderList = nullptr;
    const json* figureList = nullptr;
    auto bike = j.find("bike");
    // The chain stops at the first failure. Past the test below, both list pointers are therefore
    // set.
    const bool fields = readInt(j, "level", 1, 15, s.level, why) &&
                        readInt(j, "tasks", 0, kMaxTasks, s.tasks, why) &&
                        readNumber(j, "timeRemaining", kMaxSeconds, s.timeRemaining, why) &&
                        readBool(j, "assisted", s.assisted, why) && readArray(j, "riders", riderList, why) &&
                        readArray(j, "figures", figureList, why);
    if (!fields) return std::nullopt;
    // readNumber lets zero and negative times through; a ride resumed with either would have no
    // countdown left.
    if (s.timeRemaining <= 0) {
        why = "no time left";
        return std::nullopt;
    }
    if (bike == j.end() || !readPose(*bike, s.bike, why) ||
        !readNumber(*bike, "speed", kMaxSpeed, s.speed, why)) {
        if (bike == j.end()) why = "no bike";
        return std::nullopt;
    }
    auto clock = j.find("clock");
    const json* legList = nullptr;
    double elapsed = 0, legStart = 0;
    if (clock == j.end() || !clock->is_object() || !readNumber(*clock, "elapsed", kMaxRidden, elapsed, why) ||
        !readNumber(*clock, "legStart", kMaxRidden, legStart, why) ||
        !readArray(*clock, "legs", legList, why)) {
        if (why.empty()) why = "no clock";
        return std::nullopt;
    }
    // With 120 seconds elapsed, a leg begun at 80 passes and one begun at 130 is refused.
    if (elapsed < 0 || legStart < 0 || legStart > elapsed) {
        why = "a clock that runs backwards";
        return std::nullopt;
    }
    s.elapsed = elapsed;
    s.legStart = legStart;
    for (const json& leg : *legList) {
        // The kind is tested first because get<double>() throws on a value such as a string. Each
        // leg is held against the elapsed time on its own; their sum is not compared.
        if (!leg.is_number() || !std::isfinite(leg.get<double>()) || leg.get<double>() < 0 ||
            leg.get<double>() > elapsed) {
            why = "a leg that is no time of this ride";
            return std::nullopt;
        }
        s.legs.push_back(leg.get<double>());
    }
    for (const json& r : *riderList) {
        if (!r.is_boolean()) {
            why = "a rider that is not true or false";
            return std::nullopt;
        }
        s.riders.push_back(r.get<bool>());
    }
    for (const json& f : *figureList) {
        Figure figure;
        if (!readPose(f, figure.pose, why) || !readBool(f, "shown", figure.shown, why)) {
            // A field's message is kept and prefixed, as in "a figure with no number yaw".
            why = "a figure with " + (why.empty() ? std::string("no pose") : why);
            return std::nullopt;
        }
        s.figures.push_back(figure);
    }
    return s;
}

std::optional<MissionSnapshot> MissionSnapshot::load() {
    platform::FileStore::ReadResult file = files().read(kFileName, kMaxBytes);
    switch (file.status) {
        case platform::FileStore::ReadStatus::Missing:
            // No saved mission is an ordinary state, so nothing is logged.
            return std::nullopt;
        case platform::FileStore::ReadStatus::TooLarge:
            refuse("larger than " + std::to_string(kMaxBytes) + " bytes");
            return std::nullopt;
        case platform::FileStore::ReadStatus::Unreadable:
            // Not ours to remove: something else stands under the name.
            platform::log::info("The saved mission is ignored: " + file.error);
            return std::nullopt;
        case platform::FileStore::ReadStatus::Read:
            break;
    }
    std::string why;
    std::optional<MissionSnapshot> s = decode(file.bytes, why);
    if (!s) refuse(why);
    return s;
}

void MissionSnapshot::refuse(const std::string& why) {
    platform::log::info("The saved mission is ignored: " + why);
    files().remove(kFileName);
}

void MissionSnapshot::save() const {
    files().write(kFileName, encode());
}

void MissionSnapshot::discard() {
    files().remove(kFileName);
}

// A request not yet taken is replaced by the newer one.
void MissionSnapshot::requestResume(MissionSnapshot snapshot) {
    platform::engine().state<PendingResume>().snapshot = std::move(snapshot);
}

std::optional<MissionSnapshot> MissionSnapshot::takeResumeRequest() {
    // The exchange empties the slot as it hands the snapshot over. A plain move would leave the
    // optional engaged, and a later mission start would resume again.
    return std::exchange(platform::engine().state<PendingResume>().snapshot, std::nullopt);
}
