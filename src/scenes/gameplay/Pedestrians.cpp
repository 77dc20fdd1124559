/*
 * Cuts the pavement rings into clear stretches once, spreads walkers over them, then keeps them
 * moving leg by leg. A walker's place is kept as metres along its ring, which pointAt turns into a
 * world point. nextLeg picks the next corner and starts the animator; update waits for that walk
 * to end, moves `at` to the goal and calls nextLeg again. recycle gives a distant walker a new
 * stretch and place, then also calls nextLeg. people and objects run in parallel, index for index,
 * so neither may be reordered alone.
 */
#include "scenes/gameplay/Pedestrians.h"

#include <cmath>
#include <string>

#include "frontend/GameOptions.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/models/Figure.h"

namespace scenes::gameplay {

using platform::Vec2;

namespace {
constexpr float kSample = 0.5f;
constexpr float kShortest = 10.f;  // stretches shorter than this are left empty
constexpr float kRecycleBeyond = 180.f;
// Beyond this from the motorbike a walker is a few pixels tall: its body is not drawn (it walks on unseen).
constexpr float kDrawnWithin = 70.f;
constexpr float kComeBackNear = 60.f, kComeBackFar = 150.f;
}  // namespace

float Pedestrians::uniform() {
    // Unsigned overflow simply wraps. The low eight bits are dropped because they repeat soonest;
    // the result runs from 0 to 0.99999. The fixed seed gives the same sequence on every run.
    rng = rng * 1664525u + 1013904223u;
    return float((rng >> 8) % 100000) / 100000.f;
}

float Pedestrians::perimeter(int ring) const {
    const auto& r = rings[size_t(ring)];
    float p = 0;
    for (size_t i = 0; i < r.size(); ++i) p += glm::length(r[(i + 1) % r.size()] - r[i]);
    return p;
}

Vec2 Pedestrians::pointAt(int ring, float s) const {
    const auto& r = rings[size_t(ring)];
    float total = perimeter(ring);
    // Brings s into one lap, negative values too: on a 100 m ring, -5 gives 95 and 194.5 gives
    // 94.5.
    s = std::fmod(std::fmod(s, total) + total, total);
    for (size_t i = 0; i < r.size(); ++i) {
        Vec2 a = r[i], b = r[(i + 1) % r.size()];
        float len = glm::length(b - a);
        if (s <= len) return a + (b - a) * (len > 0 ? s / len : 0.f);
        s -= len;
    }
    return r.front();
}

void Pedestrians::build() {
    // Set before the work, so a city with no usable stretch is not tried again each frame.
    built = true;
    // Each ring cut into the stretches that keep clear of every zone.
    for (int ring = 0; ring < int(rings.size()); ++ring) {
        float total = perimeter(ring);
        int n = int(total / kSample);
        // Only the zones that reach the ring's bounds.
        Vec2 lo = rings[size_t(ring)].front(), hi = lo;
        for (Vec2 p : rings[size_t(ring)]) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        std::vector<platform::KeepOut> near;
        // Measures from the zone's centre to the ring's bounding box, with radius plus half
        // diagonal as a generous reach: a zone may be kept needlessly but not lost.
        for (const platform::KeepOut& z : zones)
            if (glm::length(glm::clamp(z.centre, lo, hi) - z.centre) <=
                z.radius + glm::length(z.halfExtents) + kClearance)
                near.push_back(z);
        std::vector<bool> clear(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            clear[size_t(i)] = platform::clearOf(near, pointAt(ring, float(i) * kSample), kClearance);
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i)
            if (!clear[size_t(i)]) first = i;
        if (first < 0) {
            stretches.push_back({ring, 0, total, true});
            continue;
        }
        // Walk once round from a blocked sample, so no stretch wraps past the ring's start.
        int start = -1;
        // At k == n the walk is back on the blocked first sample, which closes an open stretch.
        // Ends may exceed the perimeter: on a 100 m ring with only sample 190 blocked, the stretch
        // runs from 95.5 to 194.5.
        for (int k = 1; k <= n; ++k) {
            int i = (first + k) % n;
            if (clear[size_t(i)] && start < 0) start = first + k;
            if ((!clear[size_t(i)] || k == n) && start >= 0) {
                // From the first clear sample to the last, a sample's width in from the blocked ones.
                float from = float(start) * kSample, to = float(first + k - 1) * kSample;
                if (to - from >= kShortest) stretches.push_back({ring, from, to, false});
                start = -1;
            }
        }
    }
    if (stretches.empty()) return;
    float length = 0;
    for (const Stretch& s : stretches) length += s.to - s.from;
    const models::FigureMeshes body = models::figureMeshes();
    platform::Scene& scene = gameObject().scene();
    for (int n = 0; n < count; ++n) {
        // Spread by length: a long stretch gets more people.
        float pick = uniform() * length;
        int k = 0;
        // Lengths 30 and 10 with pick 35: 30 is taken off, leaving 5, which falls in the second.
        // The bound on k keeps rounding from running off the end.
        while (k + 1 < int(stretches.size()) && pick > stretches[size_t(k)].to - stretches[size_t(k)].from) {
            pick -= stretches[size_t(k)].to - stretches[size_t(k)].from;
            ++k;
        }
        const Stretch& s = stretches[size_t(k)];
        std::string name = "Pedestrian" + std::to_string(n);
        // Root objects: a walker's pose is its own, with no parent to compose.
        platform::GameObject* o = scene.createObject(name);
        auto* animator = o->addComponent<platform::Animator>();
        animator->walkSpeed = 1.1f + 0.5f * uniform();
        models::addFigure(scene, o, body, models::outfitFor(name), false);
        Walker w{k,        s.from + (s.to - s.from) * uniform(),
                 0,        uniform() < 0.5f ? -1 : 1,
                 animator, o->children().empty() ? nullptr : o->children().front()};
        people.push_back(w);
        objects.push_back(o);
        nextLeg(people.back());
    }
    shown = true;
    // Pulls in walkers placed too far off; at the start they may appear in sight, from 15 m away.
    recycle(true);
    float metres = 0;
    for (const Stretch& s : stretches) metres += s.to - s.from;
    platform::log::info("pedestrians: " + std::to_string(objects.size()) + " on " +
                        std::to_string(stretches.size()) + " stretches, " + std::to_string(int(metres)) +
                        " m");
}

// Sets off from where the walker stands to the next corner of its ring, or the end of its stretch.
void Pedestrians::nextLeg(Walker& w) {
    const Stretch& s = stretches[size_t(w.stretch)];
    if (!s.whole) {
        if (w.dir > 0 && w.at >= s.to - 1e-3f) w.dir = -1;
        if (w.dir < 0 && w.at <= s.from + 1e-3f) w.dir = 1;
    }
    // The corners: every vertex of the ring, as metres along it.
    const auto& r = rings[size_t(s.ring)];
    float total = perimeter(s.ring), corner = 0, goal = w.dir > 0 ? 1e9f : -1e9f;
    // Three laps, because a stretch can run past the perimeter and a whole ring can be walked back
    // through 0: at 98 on a 100 m ring, the next corner forwards is corner 0 of the next lap, at
    // 100.
    for (int lap = -1; lap <= 1; ++lap)
        for (size_t i = 0; i < r.size(); ++i) {
            float c = corner + float(lap) * total;
            if (w.dir > 0 && c > w.at + 1e-3f) goal = std::min(goal, c);
            if (w.dir < 0 && c < w.at - 1e-3f) goal = std::max(goal, c);
            corner += glm::length(r[(i + 1) % r.size()] - r[i]);
            if (i + 1 == r.size()) corner = 0;
        }
    if (!s.whole) goal = w.dir > 0 ? std::min(goal, s.to) : std::max(goal, s.from);
    w.goal = goal;
    Vec2 from = pointAt(s.ring, w.at), to = pointAt(s.ring, goal);
    Vec2 d = to - from;
    platform::Transform& t = w.animator->transform();
    float yaw = std::atan2(d.x, d.y) * 180.f / 3.14159265f;
    t.setPositionAndRotation({from.x, height, from.y}, platform::yawDegrees(yaw));
    // No corner lies inside a leg, so the straight distance is also the distance along the ring.
    w.animator->walkDistance = glm::length(d);
    w.animator->setTrigger("Walking");
}

void Pedestrians::recycle(bool anywhere) {
    framesSinceRecycle = 0;
    if (!player || stretches.empty()) return;
    const platform::Vec3 p = player->transform().position(), f = player->transform().forward();
    const Vec2 bike(p.x, p.z),
        ahead = glm::length(Vec2(f.x, f.z)) > 1e-4f ? glm::normalize(Vec2(f.x, f.z)) : Vec2(0);
    for (size_t i = 0; i < people.size(); ++i) {
        Walker& w = people[i];
        const platform::Vec3 at = objects[i]->transform().position();
        if (glm::length(Vec2(at.x, at.z) - bike) <= kRecycleBeyond) continue;
        for (int attempt = 0; attempt < 60; ++attempt) {
            int k = int(uniform() * float(stretches.size())) % int(stretches.size());
            const Stretch& s = stretches[size_t(k)];
            float along = s.from + (s.to - s.from) * uniform();
            Vec2 q = pointAt(s.ring, along);
            float d = glm::length(q - bike);
            // Counts as out of sight from about 78 degrees off the heading: at 100 m, less than 20
            // m ahead. Without a usable heading, any direction passes.
            bool hidden = anywhere || glm::dot(q - bike, ahead) < 0.2f * d;
            if (d < (anywhere ? 15.f : kComeBackNear) || d > kComeBackFar || !hidden) continue;
            w.stretch = k;
            w.at = along;
            nextLeg(w);
            break;
        }
    }
}

void Pedestrians::update() {
    const bool on = GameOptions::traffic();
    if (on && !built) build();
    if (on != shown && !objects.empty()) {
        for (platform::GameObject* o : objects) o->setActive(on);
        shown = on;
    }
    if (!on) return;
    // Done before the drawing test, so a walker just moved is shown or hidden for its new place.
    // Frames in which no time passes do not count.
    if (platform::Time::deltaTime() > 0 && ++framesSinceRecycle >= 30) recycle(false);
    if (player) {
        const platform::Vec3 bike = player->transform().position();
        for (size_t i = 0; i < people.size(); ++i)
            if (platform::GameObject* body = people[i].body) {
                bool near = glm::length(objects[i]->transform().position() - bike) < kDrawnWithin;
                if (body->activeSelf() != near) body->setActive(near);
            }
    }
    for (Walker& w : people) {
        // A trigger still set means the walk has yet to begin; without this test the leg would be
        // skipped.
        if (w.animator->walking() || w.animator->triggerSet("Walking")) continue;
        const Stretch& s = stretches[size_t(w.stretch)];
        float total = perimeter(s.ring);
        // A whole ring goes back into one lap, so `at` cannot grow without end; other stretches
        // keep the goal as it is, since their range may lie past the perimeter.
        w.at = s.whole ? std::fmod(std::fmod(w.goal, total) + total, total) : w.goal;
        nextLeg(w);
    }
}

}  // namespace scenes::gameplay
