// Handling: the motorbike's arcade tuning and what a rider can count on from it. The controller reads the
// constants; the handling tests ride every row of kHandlingTargets on the real city, so a retune that breaks
// a promise to the rider fails there.
//
// The model: the rider's steer (-1..1) asks for a share of the yaw rate the speed allows. That rate is the
// geometric one of the lock at walking pace, a fixed cap in town and what grip allows when fast (lateral
// acceleration / speed), so a held key turns the bike at a rate the rider can predict at any speed and a tap
// only nudges it. Near a standstill, steer with throttle pivots the bike (a rider paddling round), so a nose
// against a wall turns away without reversing. Throttle released in gear brakes on the engine.
#pragma once

namespace platform::handling {

constexpr float kTopSpeed = 27.8f;       // m/s, 100 km/h
constexpr float kReverseTopSpeed = 5.f;  // m/s
constexpr float kAcceleration = 7.5f;    // m/s^2 from standstill
constexpr float kBrakeDeceleration = 11.f;
constexpr float kWheelbase = 1.45f;
constexpr float kMaxLockDegrees = 38.f;          // wheel lock at walking pace
constexpr float kMaxYawRate = 1.3f;              // rad/s, the cap in town (75 degrees a second)
constexpr float kMaxLateralAcceleration = 9.5f;  // m/s^2, grip when fast
constexpr float kPivotYawRate = 1.2f;            // rad/s near a standstill with steer and throttle
constexpr float kPivotBelow = 2.5f;              // m/s: pivoting works below this speed
constexpr float kSteerInRate = 5.f;              // steering amount per second toward full lock
constexpr float kSteerOutRate = 7.f;             // and back toward the centre
constexpr float kEngineBrake = 1.8f;             // m/s^2 with the throttle closed in gear
constexpr float kEngineBrakePerMs = 0.12f;       // plus this much per m/s of speed

// One promise to the rider. Kinds:
//   Tap        a steer tap of `seconds` at a steady speed in [fromKmh, toKmh] turns the bike
//              minDegrees..maxDegrees
//   Hold       full lock held for `seconds` at a steady speed in [fromKmh, toKmh] turns it minDegrees at
//   least Corner     a right-angle turn at a crossing of two streets at up to toKmh keeps all of the bike on
//   the road Pivot      at a standstill, nose against a wall, steer and throttle held for `seconds` turn it
//              minDegrees..maxDegrees away, never rolling backwards
//   Coast      throttle released at toKmh: below fromKmh within `seconds`
//   Recover    R puts it on the nearest lane, facing the lane direction closest to its heading, out of any
//              building
struct Target {
    enum Kind { Tap, Hold, Corner, Pivot, Coast, Recover } kind;
    const char* what;
    float fromKmh, toKmh;
    float seconds;
    float minDegrees, maxDegrees;
};

inline constexpr Target kHandlingTargets[] = {
    {Target::Tap, "a quarter-second tap nudges", 10, 60, 0.25f, 3, 30},
    {Target::Hold, "two seconds of full lock turn a corner and more", 20, 45, 2.f, 70, 1e9f},
    {Target::Corner, "a right-angle corner stays on the asphalt", 0, 40, 0, 0, 0},
    {Target::Pivot, "steer and throttle pivot away from a wall", 0, 0, 1.5f, 60, 150},
    {Target::Coast, "engine braking brings 40 km/h down to a walk", 6, 40, 4.f, 0, 0},
    {Target::Recover, "R puts it back on a lane the way it was heading", 0, 0, 0, 0, 0},
};

}  // namespace platform::handling
