/*
 * Rebuilds the subtitle text on every update from the lines current at that time; text left empty,
 * by silence or by the setting, also switches the backdrop off.
 */
#include "platform/ui/SubtitleView.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace platform::ui {

void SubtitleView::start() {
    if (auto* label = gameObject().getComponent<Label>()) fontSize = label->fontSize;
}

void SubtitleView::update() {
    Engine& e = Engine::current();
    std::string text;
    if (e.accessibility().subtitles)
        for (const Subtitles::Line& l : e.subtitles().current(Time::unscaledTime())) {
            if (!text.empty()) text += '\n';
            text += l.speaker.empty() ? l.text : l.speaker + ": " + l.text;
        }
    if (auto* label = gameObject().getComponent<Label>()) {
        label->text = text;
        // Scaled from the size saved in start(), since scaling the label's present size would
        // compound: 40 at 1.5 stays 60 instead of becoming 90 a frame later.
        label->fontSize = fontSize * e.accessibility().subtitleScale;
    }
    if (auto* backdrop = gameObject().getComponent<Image>()) backdrop->setEnabled(!text.empty());
}

}  // namespace platform::ui
