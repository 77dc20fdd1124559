// levelManager: the gameplay scene's controller. On scene start it activates the selected mission's root,
// resets the task counter, applies the audio settings and freezes the game behind the briefing panel.
// Also owns the completion counter that the level-complete screen counts up and resets.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class AudioSource;
class GameObject;
namespace ui {
class Label;
}
}  // namespace platform

class levelManager : public platform::Component {
public:
    // Completions since the counter was last reset by the level-complete screen; survives scene changes.
    static int levelCompCount;
    static void resetProcessState();

    std::vector<platform::GameObject*> levels;  // mission roots, element k for level k + 1, all inactive
    platform::GameObject* DestPanel = nullptr;  // briefing panel
    platform::ui::Label* Text = nullptr;        // briefing text inside DestPanel
    platform::AudioSource* Music = nullptr;
    platform::AudioSource* TrafficHorns = nullptr;

    void start() override;
    void onApplicationQuit() override;

    // Applies the stored music and sound settings to this scene.
    void SetSettings();
    // Freezes the game and shows the briefing for the selected level.
    void ShowStory();

    // Briefing text for a level number, or nullptr outside 1..15.
    static const char* briefingFor(int level);
};
