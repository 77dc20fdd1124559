// Image: a coloured rectangle, optionally showing a picture, optionally filled only part-way (progress bars).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Picture.h"

namespace platform::ui {

class Image : public Component {
public:
    Color color = Color::rgb(1, 1, 1);
    PictureRef picture;         // none: a plain coloured rectangle
    float fillAmount = 1;       // 0..1, filled from the left
    bool raycastTarget = true;  // blocks pointer presses to what lies behind it
    bool preserveAspect = false;
    float cornerRadius = 0;  // reference pixels; rounded panels and buttons
};

}  // namespace platform::ui
