/*
 * Rewrites the focus priority of the level buttons on every update, 1 for the highest open level
 * and 0 for the others.
 */
#include "frontend/LevelTileFocus.h"

#include <algorithm>

#include "frontend/LevelSelection.h"
#include "platform/ui/Button.h"

void LevelTileFocus::update() {
    // Stored progress above 15 still picks the last button.
    int highest = std::clamp(selection->openLevels(), 1, int(selection->Levels.size()));
    for (size_t k = 0; k < selection->Levels.size(); ++k)
        if (platform::ui::Button* b = selection->Levels[k]) b->focusPriority = int(k) + 1 == highest ? 1 : 0;
}
