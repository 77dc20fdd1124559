// L1Tasks ... L15Tasks: the task trigger on each task target of a mission. When the motorbike (tag "Player")
// enters the target it hides the target, hands the task to its mission script and removes the target's
// minimap marker. The fifteen members differ only in the mission script they call.
#pragma once

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/minimap/Minimap.h"

template <class Mission>
class LTasks : public platform::Component {
public:
    Mission* Level = nullptr;  // the mission script of this target's mission

    void onTriggerEnter(platform::Collider& other) override {
        if (other.tag() != "Player") return;
        // Hidden first, so the target cannot fire again while the task runs.
        gameObject().setActive(false);
        Level->Collision();
        platform::Minimap::removeCurrentMarker();
    }
};

class Level1;
class Level2;
class Level3;
class Level4;
class Level5;
class Level6;
class Level7;
class Level8;
class Level9;
class Level10;
class Level11;
class Level12;
class Level13;
class Level14;
class Level15;

using L1Tasks = LTasks<Level1>;
using L2Tasks = LTasks<Level2>;
using L3Tasks = LTasks<Level3>;
using L4Tasks = LTasks<Level4>;
using L5Tasks = LTasks<Level5>;
using L6Tasks = LTasks<Level6>;
using L7Tasks = LTasks<Level7>;
using L8Tasks = LTasks<Level8>;
using L9Tasks = LTasks<Level9>;
using L10Tasks = LTasks<Level10>;
using L11Tasks = LTasks<Level11>;
using L12Tasks = LTasks<Level12>;
using L13Tasks = LTasks<Level13>;
using L14Tasks = LTasks<Level14>;
using L15Tasks = LTasks<Level15>;
