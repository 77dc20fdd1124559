// MotorbikeController: the single controller of the motorbike kit. It reads `rider` (a RiderInput written by
// the keyboard, gamepad and touch buttons, or by the autopilot) and drives the bike's physics body with the
// arcade model of Handling.h: throttle, engine braking, brake then reverse, a yaw rate that the steer asks a
// share of, pivoting at a standstill, full grip, yaw only (the body cannot tip; the lean into turns is
// visual, on the `body` part). Drive is applied in every physics step of the scene's PhysicsWorld.
// Game code writes the role fields below to freeze and release the bike around cut-scenes. While
// `controlEnabled` is false it ignores rider input; `neutral` means no drive.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Weak.h"
#include "platform/bike/Handling.h"
#include "platform/bike/RiderInput.h"

namespace platform {

class GameObject;
class PhysicsWorld;

class MotorbikeController : public Component {
public:
    bool controlEnabled = true;  // control-enabled flag
    bool neutral = false;        // neutral-gear flag: no drive reaches the wheel

    float steerAmount = 0;    // steering amount (current steering angle, -1..1)
    float steerInput = 0;     // steering input
    float steerInput2 = 0;    // secondary steering input
    float forwardInput = 0;   // forward-acceleration input
    float reverseInput = 0;   // reverse-acceleration input
    float engineRpm = 0;      // engine RPM
    float speed = 0;          // motorbike speed, km/h
    float currentTorque = 0;  // current torque

    // For the sound: how hard the tyres slide (0..1: the hand brake or a hard squeeze of the brake at speed)
    // and the bike's collisions, counted, with the speed lost in the last one (m/s).
    float skid = 0;
    int collisions = 0;
    float lastCollisionSpeed = 0;

    // Input sources; the window fills the gamepad, the Controlls buttons the touch state.
    GamepadInput gamepad;
    TouchDriveInput touch;
    // This frame's input. Filled from keyboard, gamepad and touch in update() unless `autopilotDriving`, in
    // which case the autopilot writes it.
    RiderInput rider;
    bool autopilotDriving = false;

    // The bike's parts, set by whoever builds it: the visual body the kit leans into turns, and the wheels
    // the renderer spins (the front one also steers). Any may be empty.
    Weak<GameObject> body, frontWheel, rearWheel;

    // Handling (tuned in Handling.h).
    static constexpr float kTopSpeed = handling::kTopSpeed;
    static constexpr float kWheelbase = handling::kWheelbase;

    // Yaw rate in rad/s that full lock gives at a speed (m/s), rolling: the lock's geometry at walking pace,
    // the town cap, then grip.
    static float maxYawRate(float speedMs);
    // Tightest curvature (1/m) full lock rides at a speed (m/s).
    static float maxCurvature(float speedMs);
    // The wheel's lock in degrees that gives maxYawRate at a speed (m/s), for drawing the front wheel.
    static float steerLockDegrees(float speedMs);
    // Forward speed in m/s (negative when reversing).
    float forwardSpeed() const { return forwardMs; }
    // Visual lean in degrees, positive leaning right.
    float lean() const { return leanDegrees; }

    // Puts the bike at rest on the nearest stretch of lane, in the lane direction closest to its heading.
    void resetToLane();
    // Rolls the bike at `metresPerSecond` along its heading (negative: reversing), as a saved ride is picked
    // up again. It takes effect at the second physics step from now: the first one takes a pose set by hand
    // in the meantime, and starts the body at rest there.
    void setForwardSpeed(float metresPerSecond) {
        pendingSpeed = metresPerSecond;
        pendingSteps = 1;
    }

    // The one controller of the running engine, or nullptr.
    static MotorbikeController* current();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    void step(float dt);
    void attachToWorld();

    PhysicsWorld* world = nullptr;
    int listenerId = 0;
    float forwardMs = 0;
    float yawRate = 0;
    std::optional<float> pendingSpeed;
    int pendingSteps = 0;  // physics steps before pendingSpeed applies
    float leanDegrees = 0;
    Vec3 lastStepPosition{0, 0, 0};  // where the body stood at the last step, in Bullet's frame
};

}  // namespace platform
