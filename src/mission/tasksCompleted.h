// tasksCompleted: holder of the process-wide task counter of the running mission.
#pragma once

#include <vector>

namespace platform {
class GameObject;
}

class tasksCompleted {
public:
    // Tasks of the running mission reached so far; 0 before the first, reset at every gameplay-scene start.
    static int completedTasks;
    static void resetProcessState();

    // Counts one finished task and activates the next target of `targets`, if there is one.
    static void taskComplete(const std::vector<platform::GameObject*>& targets);
};
