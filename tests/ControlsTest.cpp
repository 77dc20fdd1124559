// Riding bindings: defaults, a bound key or control swapped away from its old action, the stored text read
// back, and the rider input and the pause following the bindings.
#include <gtest/gtest.h>

#include "platform/Controls.h"
#include "platform/KeyNames.h"
#include "platform/bike/RiderInput.h"

using namespace platform;

TEST(Controls, BindingAKeyHeldElsewhereSwapsTheTwoAndResetRestores) {
    Controls c;
    EXPECT_EQ(c.keysText(Action::Throttle), "up,w");
    EXPECT_EQ(c.padText(Action::Pause), "start");

    c.bindKey(Action::Throttle, 0, Key::T);  // a free key: up is no longer bound anywhere
    EXPECT_EQ(c.keysText(Action::Throttle), "t,w");
    c.bindKey(Action::Throttle, 0, Key::Space);  // the hand brake's key: the hand brake takes T
    EXPECT_EQ(c.keysText(Action::Throttle), "space,w");
    EXPECT_EQ(c.keysText(Action::Handbrake), "t,-");
    c.bindKey(Action::Throttle, 1, Key::Space);  // the other slot of the same action: the slots swap
    EXPECT_EQ(c.keysText(Action::Throttle), "w,space");

    c.bindPad(Action::Throttle, PadControl::X);  // the hand brake's button: it takes the right trigger
    EXPECT_EQ(c.padText(Action::Throttle), "x");
    EXPECT_EQ(c.padText(Action::Handbrake), "right-trigger");

    c.steeringSensitivity = 0.5f;
    c.resetToDefaults();
    EXPECT_EQ(c.keysText(Action::Throttle), "up,w");
    EXPECT_EQ(c.keysText(Action::Handbrake), "space,-");
    EXPECT_EQ(c.padText(Action::Throttle), "right-trigger");
    EXPECT_FLOAT_EQ(c.steeringSensitivity, 1);
}

TEST(Controls, StoredTextIsReadBackAndBadTextChangesNothing) {
    Controls c;
    EXPECT_TRUE(c.setKeysText(Action::Brake, "b,left-shift"));
    EXPECT_EQ(c.keysText(Action::Brake), "b,left-shift");
    EXPECT_TRUE(c.setKeysText(Action::Recover, "-,-"));
    EXPECT_EQ(c.keysText(Action::Recover), "-,-");
    for (const char* bad : {"", "up", "up,w,s", "nokey,w", "escape,-", "up,,"}) {
        EXPECT_FALSE(c.setKeysText(Action::Throttle, bad)) << bad;
        EXPECT_EQ(c.keysText(Action::Throttle), "up,w") << bad;
    }
    EXPECT_TRUE(c.setPadText(Action::Recover, "left-shoulder"));
    EXPECT_EQ(c.padText(Action::Recover), "left-shoulder");
    EXPECT_FALSE(c.setPadText(Action::Recover, "trigger"));
    for (int k = 0; k < int(Key::Count); ++k) EXPECT_EQ(keyNamed(keyName(Key(k))), Key(k)) << k;
    EXPECT_EQ(keyLabel(Key::LeftShift), "L-SHIFT");
}

TEST(Controls, RiderInputFollowsTheBindings) {
    Controls c;
    c.bindKey(Action::Throttle, 0, Key::T);
    c.bindKey(Action::Recover, 0, Key::Q);
    c.bindPad(Action::Brake, PadControl::LeftShoulder);
    c.steeringSensitivity = 0.5f;
    InputState in;
    in.held = {Key::T, Key::Right};
    in.downThisFrame = {Key::Q};
    GamepadInput pad;
    pad.connected = true;
    pad.buttons = {PadControl::LeftShoulder};
    pad.leftTrigger = 1;  // no longer the brake
    RiderInput r = combineRiderInput(in, pad, {}, c);
    EXPECT_FLOAT_EQ(r.throttle, 1);
    EXPECT_FLOAT_EQ(r.brake, 1);
    EXPECT_FLOAT_EQ(r.steer, 0.5f) << "half sensitivity";
    EXPECT_TRUE(r.reset);
    in.held = {Key::Up};  // up was the throttle's: now unbound
    in.downThisFrame = {Key::R};
    pad.buttons.clear();
    r = combineRiderInput(in, pad, {}, c);
    EXPECT_FLOAT_EQ(r.throttle, 0);
    EXPECT_FLOAT_EQ(r.brake, 0);
    EXPECT_FALSE(r.reset);

    InputState pause;
    pause.padDownThisFrame = {PadControl::Start};
    EXPECT_TRUE(c.down(Action::Pause, pause));
    c.bindPad(Action::Pause, PadControl::Back);
    EXPECT_FALSE(c.down(Action::Pause, pause));
}
