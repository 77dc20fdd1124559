// Ambient vehicles on a small grid of streets: they keep off the keep-out zones, keep their gaps, stop at
// every crossing and cross it one at a time, stop for an obstacle and stand still while the clock does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/ai/LaneTraffic.h"

using namespace platform;

namespace {

// A 4 x 4 grid of streets 80 m apart, one lane each way, 10 m wide; the middle column an avenue.
std::shared_ptr<RoadGraph> grid() {
    auto g = std::make_shared<RoadGraph>();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) g->addNode({float(i) * 80.f, float(j) * 80.f});
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i) g->addEdge(j * 4 + i, j * 4 + i + 1, 10, 1, 14);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            g->addEdge(j * 4 + i, (j + 1) * 4 + i, i == 1 ? 20.f : 10.f, i == 1 ? 2 : 1, 14);
    return g;
}

LaneTraffic::Vehicle car() {
    return {};
}

LaneTraffic::Vehicle scooter() {
    LaneTraffic::Vehicle v;
    v.length = 1.8f;
    v.width = 0.7f;
    v.cruise = 9;
    return v;
}

TEST(LaneTraffic, FiveMinutesKeepOffTheZonesKeepApartAndKeepMoving) {
    // A stop in the middle of one street, a camera's circle over a junction, a box turned on a diagonal.
    std::vector<KeepOut> zones = {KeepOut::rectangle({40, 80}, {4, 4}, {1, 0}),
                                  KeepOut::circle({160, 160}, 9),
                                  KeepOut::rectangle({240, 40}, {3, 6}, {1, 1})};
    LaneTraffic::Config cfg;
    LaneTraffic traffic(grid(), zones, cfg);
    ASSERT_LT(traffic.openLanes(), traffic.allLanes());  // the zones closed some lanes
    ASSERT_GT(traffic.openLanes(), traffic.allLanes() / 2);
    for (int n = 0; n < 14; ++n) ASSERT_GE(traffic.spawn(n % 3 ? car() : scooter(), {0, 0}, 20), 0);
    for (const auto& v : traffic.vehicles()) EXPECT_GT(glm::length(v.position), 20.f);

    std::vector<Vec2> last;
    for (const auto& v : traffic.vehicles()) last.push_back(v.position);
    std::vector<float> travelled(last.size(), 0);
    const float dt = 1.f / 30;
    for (int frame = 0; frame < 5 * 60 * 30; ++frame) {
        traffic.step(dt, {});
        const auto& vs = traffic.vehicles();
        for (size_t i = 0; i < vs.size(); ++i) {
            ASSERT_TRUE(clearOf(zones, vs[i].position, cfg.clearance))
                << "vehicle " << i << " at (" << vs[i].position.x << ", " << vs[i].position.y << ") frame "
                << frame;
            travelled[i] += glm::length(vs[i].position - last[i]);
            last[i] = vs[i].position;
            ASSERT_LE(vs[i].speed, vs[i].cruise + 1e-3f);
            for (size_t j = i + 1; j < vs.size(); ++j)
                ASSERT_GT(glm::length(vs[i].position - vs[j].position), (vs[i].width + vs[j].width) * 0.5f)
                    << "vehicles " << i << " and " << j << " overlap at frame " << frame;
        }
    }
    // Nobody is stuck: each drove at least a few blocks' worth.
    for (size_t i = 0; i < travelled.size(); ++i) EXPECT_GT(travelled[i], 600.f) << "vehicle " << i;
}

TEST(LaneTraffic, StopsAtTheCrossingAndCrossesOneAtATime) {
    // Two vehicles come to one junction from two streets; each must stand at its line, one crosses at a time.
    auto g = std::make_shared<RoadGraph>();
    int c = g->addNode({0, 0});
    int w = g->addNode({-60, 0}), s = g->addNode({0, -90}), e = g->addNode({60, 0}), n = g->addNode({0, 60});
    for (int o : {w, s, e, n}) g->addEdge(o, c, 10, 1, 14);
    LaneTraffic::Config cfg;
    cfg.seed = 7;
    LaneTraffic traffic(g, {}, cfg);
    // Spawned anywhere; run until two of them wait at the centre at once or time runs out.
    for (int k = 0; k < 4; ++k) traffic.spawn(car(), {1000, 1000}, 0);
    const float dt = 1.f / 60;
    int crossingsSeen = 0;
    double restedBeforeCrossing = 1e9;
    std::vector<double> rested(traffic.vehicles().size(), 0);
    std::vector<int> wasHolder(traffic.vehicles().size(), 0);
    for (int frame = 0; frame < 120 * 60; ++frame) {
        traffic.step(dt, {});
        int h = traffic.junctionHolder(c);
        for (size_t i = 0; i < traffic.vehicles().size(); ++i) {
            const auto& v = traffic.vehicles()[i];
            rested[i] = v.atStopLine ? rested[i] + dt : (int(i) == h ? rested[i] : 0);
            if (int(i) == h && !wasHolder[i]) {
                ++crossingsSeen;
                restedBeforeCrossing = std::min(restedBeforeCrossing, rested[i]);
            }
            wasHolder[i] = int(i) == h;
            // Inside the junction's square (10 x 10) there is at most the one holding it.
            if (std::abs(v.position.x) < 4.5f && std::abs(v.position.y) < 4.5f) {
                ASSERT_EQ(int(i), h);
            }
        }
    }
    EXPECT_GT(crossingsSeen, 10);
    EXPECT_GE(restedBeforeCrossing, cfg.stopSeconds - 1e-3);
}

TEST(LaneTraffic, StandsForAnObstacleAndStandsStillWithTheClock) {
    auto g = std::make_shared<RoadGraph>();
    int a = g->addNode({0, 0}), b = g->addNode({0, 400});
    g->addEdge(a, b, 10, 1, 14);
    LaneTraffic traffic(g, {}, {});
    // Only the lane a -> b is long enough... spawn until one runs towards +z.
    int i = -1;
    for (int k = 0; k < 20 && i < 0; ++k) {
        int n = traffic.spawn(car(), {0, 400}, 250);
        if (n >= 0 && traffic.vehicles()[size_t(n)].heading.y > 0) i = n;
    }
    ASSERT_GE(i, 0);
    auto v = [&] { return traffic.vehicles()[size_t(i)]; };
    for (int f = 0; f < 120; ++f) traffic.step(1.f / 60, {});
    ASSERT_GT(v().speed, 2.f);

    // Time scale 0: not a millimetre.
    Vec2 before = v().position;
    for (int f = 0; f < 60; ++f) traffic.step(0, {});
    EXPECT_EQ(v().position, before);

    // The player stands in the lane 20 m ahead: the car stops short, keeps standing, and drives on after.
    LaneTraffic::Obstacle player{v().position + v().heading * 20.f, 1.2f};
    for (int f = 0; f < 6 * 60; ++f) traffic.step(1.f / 60, {player});
    EXPECT_LT(v().speed, 0.01f);
    float gap = glm::length(player.position - v().position) - v().length * 0.5f - player.radius;
    EXPECT_GT(gap, 0.5f);
    EXPECT_GT(v().heldFor, 3.f);
    for (int f = 0; f < 120; ++f) traffic.step(1.f / 60, {});
    EXPECT_GT(v().speed, 1.f);
    EXPECT_EQ(v().heldFor, 0.f);
}

}  // namespace
