/*
 * Loads the saved mission once in start(), which shows or hides the button by it, and on a press
 * passes that same snapshot on for the gameplay scene to restore.
 */
#include "frontend/ResumeOffer.h"

#include "frontend/LevelSelection.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::string ResumeOffer::captionFor(int level) {
    return "RESUME MISSION " + std::to_string(level);
}

void ResumeOffer::start() {
    saved = MissionSnapshot::load();
    ResumeBtn->gameObject().setActive(saved.has_value());
    if (!saved) return;
    Caption->text = captionFor(saved->level);
    // The likely wish of a player coming back to a ride cut short.
    ResumeBtn->focusPriority = 2;
}

void ResumeOffer::Resume() {
    // An active loading screen means a press was already taken, so another does nothing.
    if (!saved || LoadScreen->activeSelf()) return;
    if (NormalSounds) NormalSounds->play();
    LevelSelection::SelectedLevel = saved->level;
    MissionSnapshot::requestResume(*saved);
    LoadScreen->setActive(true);
}
