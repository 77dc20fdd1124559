#include "mission/tasksCompleted.h"

#include "platform/GameObject.h"

int tasksCompleted::completedTasks = 0;

void tasksCompleted::resetProcessState() {
    completedTasks = 0;
}

void tasksCompleted::taskComplete(const std::vector<platform::GameObject*>& targets) {
    const int c = completedTasks;
    const int n = static_cast<int>(targets.size());
    if (c < 0 || c >= n) return;
    completedTasks = c + 1;
    // The target just reached hid itself in its trigger; only the next one is ours to show.
    if (c + 1 < n) targets[c + 1]->setActive(true);
}
