// LevlCom: sits on the level-complete panel and runs once when a mission shows it: reports the completion,
// removes the motorbike and the gameplay music, asks for a rating on every third completion of the run and on
// level 15 (never once rated), vibrates and asks for an interstitial.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class LevlCom : public platform::Component {
public:
    platform::GameObject* RateUs = nullptr;  // the rate request panel
    platform::GameObject* MotorBike = nullptr;
    platform::GameObject* GamePlayBGM = nullptr;

    void start() override;
};
