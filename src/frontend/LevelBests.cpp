/*
 * Fills each level tile once from the stored best of its mission, hiding the time and stars where
 * there is none.
 */
#include "frontend/LevelBests.h"

#include "frontend/BestTimes.h"
#include "mission/RideResult.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void LevelBests::start() {
    for (int k = 0; k < static_cast<int>(tiles.size()); ++k) {
        const Tile& tile = tiles[k];
        const auto best = BestTimes::of(k + 1);
        tile.time->gameObject().setActive(best.has_value());
        if (best) tile.time->text = RideResult::formatTime(best->timeMs);
        for (int i = 0; i < static_cast<int>(tile.stars.size()); ++i) {
            tile.stars[i]->gameObject().setActive(best.has_value());
            // With 2 stars stored, images 0 and 1 take the earned colour and image 2 the missed
            // one.
            if (best) tile.stars[i]->color = i < best->stars ? earned : missed;
        }
    }
}
