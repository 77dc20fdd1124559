// SubtitleView: shows the subtitles being said (Subtitles.h) as "Speaker: line", one per line, in its Label,
// over its Image as a backdrop; both are hidden while nothing is said or while the player turned subtitles
// off (Accessibility::subtitles); the text follows the subtitle size. Put it on an object with an Image and a
// Label.
#pragma once

#include "platform/Component.h"

namespace platform::ui {

class SubtitleView : public Component {
public:
    void start() override;
    void update() override;

private:
    float fontSize = 0;  // the label's own size, before the player's subtitle size
};

}  // namespace platform::ui
