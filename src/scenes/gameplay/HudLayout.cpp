/*
 * Works out the countdown box's centre afresh from the canvas width; when both limits cannot hold,
 * the left edge stays on the canvas.
 */
#include "scenes/gameplay/HudLayout.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace scenes::gameplay {

void HudLayout::apply() {
    if (!timerBox) return;
    float width = platform::ui::Canvas::size().x;
    float half = timerBox->sizeDelta.x * 0.5f;
    float centre = std::max(half, std::min(width * 0.5f, width - keepClearRight - half));
    timerBox->anchoredPosition.x = centre - width * 0.5f;
}

}  // namespace scenes::gameplay
