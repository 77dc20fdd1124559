// The motorbike's sounds on the real city: the engine layers' gains and pitches against revs and throttle,
// the tyre squeal coming and going with a slide, the collision thud scaled by the impact speed, and, through
// SDL's disk audio driver, the engine note's fundamental measured from the samples rising with the bike's
// speed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Input.h"
#include "platform/bike/BikeSounds.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdl/SdlAudio.h"
#include "scenes/city/CityLayout.h"
#include "support/CityRide.h"

using namespace platform;
namespace city = scenes::city;

namespace {

TEST(BikeSounds, EngineLayersFollowRevsAndThrottle) {
    struct Case {
        float rpm, throttle;
        int loudest;  // which layer carries the note
    } cases[] = {
        {900, 0, 0},  {1200, 0, 0}, {1200, 1, 0}, {2000, 0, 0}, {3000, 0, 1}, {3000, 1, 1},
        {4000, 0, 1}, {5000, 1, 2}, {5000, 0, 1}, {6500, 0, 2}, {9000, 0, 2}, {9000, 1, 2},
    };
    for (const Case& c : cases) {
        auto m = BikeSounds::engineMix(c.rpm, c.throttle);
        float power = 0;
        int loudest = 0;
        for (int i = 0; i < BikeSounds::kLayers; ++i) {
            // Every layer sings the same note: the one of these revs.
            EXPECT_NEAR(m.pitch[i] * BikeSounds::kEngineLayers[i].recordedRpm, c.rpm, 0.5f) << c.rpm;
            EXPECT_GE(m.gain[i], 0.f);
            power += m.gain[i] * m.gain[i];
            if (m.gain[i] > m.gain[loudest]) loudest = i;
        }
        EXPECT_EQ(loudest, c.loudest) << c.rpm << " rpm, throttle " << c.throttle;
        float loudness = 0.6f + 0.4f * c.throttle;
        EXPECT_NEAR(power, loudness * loudness, 1e-4f) << "equal power at " << c.rpm;
    }
    // Opening the throttle at the same revs: louder, and the weight moves toward the rougher layers.
    for (float rpm : {1200.f, 2400.f, 4000.f, 5500.f, 8000.f}) {
        auto closed = BikeSounds::engineMix(rpm, 0), open = BikeSounds::engineMix(rpm, 1);
        auto centre = [](const BikeSounds::EngineMix& m) {
            float w = 0, sum = 0;
            for (int i = 0; i < BikeSounds::kLayers; ++i) {
                w += m.gain[i] * m.gain[i] * float(i);
                sum += m.gain[i] * m.gain[i];
            }
            return w / sum;
        };
        EXPECT_GE(centre(open), centre(closed) - 1e-4f) << rpm;
        EXPECT_GT(open.gain[0] + open.gain[1] + open.gain[2],
                  closed.gain[0] + closed.gain[1] + closed.gain[2])
            << rpm;
    }
}

TEST(BikeSounds, ThudVolumeGrowsWithImpactSpeed) {
    EXPECT_EQ(BikeSounds::thudVolume(0.5f), 0.f);
    float previous = 0;
    for (float speed : {1.f, 3.f, 6.f, 10.f}) {
        float v = BikeSounds::thudVolume(speed);
        EXPECT_GT(v, previous) << speed;
        previous = v;
    }
    EXPECT_EQ(BikeSounds::thudVolume(30), 1.f);
}

// The bike alone in the city under a keyboard rider, the recording mixer listening.
struct Ride {
    Engine engine;
    ride::RideState state;
    MotorbikeController* bike = nullptr;
    BikeSounds* sounds = nullptr;

    explicit Ride(city::BikePose start, std::unique_ptr<Audio> audio = nullptr) {
        if (audio) engine.services().audio = std::move(audio);
        engine.setBuildList({[&](Scene& s) { ride::buildRide(s, state, start, {}, false); }});
        engine.loadFirstScene(0);
        bike = state.bike->getComponent<MotorbikeController>();
        sounds = state.bike->getComponent<BikeSounds>();
    }
    ~Ride() { hold({}); }
    void hold(std::initializer_list<Key> keys) {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space}) Input::setKey(k, false);
        for (Key k : keys) Input::setKey(k, true);
    }
    // One frame with the throttle held or let go to keep `kmh`.
    void cruise(float kmh) {
        hold({});
        if (bike->speed < kmh) Input::setKey(Key::Up, true);
        engine.runFrames(1);
    }
    void reach(float kmh) {
        for (int i = 0; i < 12 * 60 && bike->speed < kmh - 0.5f; ++i) cruise(kmh);
    }
    RecordingAudio& recorded() { return dynamic_cast<RecordingAudio&>(*engine.services().audio); }
};

// The open strip between the west street and the boundary wall: nothing to run into.
constexpr city::BikePose kWestStrip = {-375, 9214.5f, -360, 0};

TEST(BikeSounds, SquealStartsAndStopsWithTheSlide) {
    struct Case {
        const char* what;
        Key key;
        bool slideEndsBeforeTheStop;  // the brake is let go while still rolling
    } cases[] = {{"hand brake", Key::Space, false}, {"hard braking", Key::Down, true}};
    for (const Case& c : cases) {
        Ride r(kWestStrip);
        AudioSource* squeal = r.sounds->squeal();
        r.reach(45);
        EXPECT_FALSE(squeal->isPlaying()) << c.what << ": riding along is no slide";
        r.hold({c.key});
        r.engine.runFor(0.2);
        EXPECT_TRUE(squeal->isPlaying()) << c.what;
        EXPECT_GT(squeal->volume, 0.2f) << c.what;
        if (c.slideEndsBeforeTheStop) {
            r.engine.runFor(0.3);
            ASSERT_GT(r.bike->speed, 15.f) << c.what;
            r.hold({});
            r.engine.runFor(0.5);
            EXPECT_FALSE(squeal->isPlaying()) << c.what << ": let go, the tyres grip again";
            EXPECT_GT(r.bike->speed, 8.f) << c.what;
        } else {
            for (int i = 0; i < 5 * 60 && r.bike->speed > 0.5f; ++i) r.engine.runFrames(1);
            r.engine.runFor(0.5);
            EXPECT_FALSE(squeal->isPlaying()) << c.what << ": stopped, nothing slides";
        }
        EXPECT_EQ(r.recorded().count("collision_thud"), 0) << c.what;
    }
}

// Ridden into the first building north of the long street at two speeds: one thud each, louder when faster.
// A warp is no collision.
TEST(BikeSounds, ThudOnACollisionScalesWithItsSpeed) {
    const city::Box* wall = ride::firstBuildingNorthOfTheLongStreet();
    ASSERT_NE(wall, nullptr);
    float face = wall->center.z - wall->size.z * 0.5f;
    std::vector<float> volumes;
    for (float kmh : {10.f, 32.f}) {
        Ride r({wall->center.x, 9214.5f, face - 15, 0});
        AudioSource* thud = r.sounds->thud();
        for (int i = 0; i < 10 * 60 && r.recorded().count("collision_thud") == 0; ++i) r.cruise(kmh);
        ASSERT_EQ(r.recorded().count("collision_thud"), 1) << kmh << " km/h";
        EXPECT_NEAR(r.bike->lastCollisionSpeed, kmh / 3.6f, 2.f) << kmh << " km/h";
        volumes.push_back(thud->volume);
        // Pressed against the wall with the throttle held: no more thuds.
        for (int i = 0; i < 60; ++i) r.cruise(kmh);
        EXPECT_EQ(r.recorded().count("collision_thud"), 1) << kmh << " km/h";
    }
    EXPECT_GT(volumes[1], volumes[0] * 1.5f);

    // Put elsewhere at speed (a warp), the bike loses its speed to no wall: no thud.
    Ride r(kWestStrip);
    r.reach(40);
    Vec3 p = r.state.bike->transform().position();
    r.state.bike->transform().setPositionAndRotation(p + Vec3(0, 0, 60), yawDegrees(0));
    PhysicsWorld::current()->teleport(*r.state.bike);
    r.engine.runFor(0.5);
    EXPECT_EQ(r.recorded().count("collision_thud"), 0);
}

// The strongest frequency between 15 and 400 Hz of a stretch of samples (1 Hz steps, Goertzel).
float fundamental(const std::vector<float>& s, int rate) {
    float best = 0, bestPower = -1;
    for (int hz = 15; hz <= 400; ++hz) {
        double w = 2 * M_PI * hz / rate, k = 2 * std::cos(w), a = 0, b = 0;
        for (float x : s) {
            double c = x + k * a - b;
            b = a;
            a = c;
        }
        double power = a * a + b * b - k * a * b;
        if (power > bestPower) {
            bestPower = float(power);
            best = float(hz);
        }
    }
    return best;
}

// The real output: SDL's disk driver writes what the device plays to a file. The bike stands, then holds
// 8 km/h, then 19 km/h, in real time; the note's fundamental, measured from the file at each, rises with the
// speed and sits on the crank's turn at those revs (rpm / 60 Hz).
TEST(BikeSoundsDisk, EngineNoteRisesWithTheBikesSpeed) {
    auto file = std::filesystem::temp_directory_path() / ("pillion-disk-audio-" + std::to_string(getpid()));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto owned = std::make_unique<sdl::SdlAudio>(true);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    sdl::SdlAudio* audio = owned.get();
    ASSERT_TRUE(audio->deviceOpen());
    struct Hold {
        float kmh;
        long long from = 0, to = 0;  // output frames while the speed held steady
        double rpm = 0;
    } holds[] = {{0}, {8}, {19}};
    {
        Ride r(kWestStrip, std::move(owned));
        auto next = std::chrono::steady_clock::now();
        auto frame = [&](float kmh) {
            r.cruise(kmh);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        };
        for (Hold& h : holds) {
            for (int i = 0; i < 4 * 60 && r.bike->speed < h.kmh - 0.5f; ++i) frame(h.kmh);
            for (int i = 0; i < 20; ++i) frame(h.kmh);  // steady
            h.from = audio->framesMixed();
            int n = 0;
            for (; n < 45; ++n) {
                frame(h.kmh);
                h.rpm += r.bike->engineRpm;
            }
            h.rpm /= n;
            h.to = audio->framesMixed();
        }
    }  // the scene goes, then the device closes with it
    std::vector<float> samples;
    {
        std::ifstream raw(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
        samples.resize(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    }
    std::filesystem::remove(file);
    float previous = 0;
    for (const Hold& h : holds) {
        ASSERT_LE(size_t(h.to) * sdl::SdlAudio::kChannels, samples.size())
            << "the file holds every frame mixed";
        std::vector<float> left;
        for (long long f = h.from; f < h.to; ++f)
            left.push_back(samples[size_t(f) * sdl::SdlAudio::kChannels]);
        double sum = 0;
        for (float v : left) sum += double(v) * v;
        EXPECT_GT(std::sqrt(sum / double(left.size())), 0.02) << h.kmh << " km/h: the engine is heard";
        float hz = fundamental(left, sdl::SdlAudio::kRate);
        EXPECT_NEAR(hz, h.rpm / 60, h.rpm / 60 * 0.08) << h.kmh << " km/h, " << h.rpm << " rpm";
        EXPECT_GT(hz, previous * 1.3f) << h.kmh << " km/h";
        std::printf("engine note at %4.1f km/h: %6.0f rpm, fundamental %5.1f Hz\n", h.kmh, h.rpm, hz);
        previous = hz;
    }
}

}  // namespace
