// Scene-building pieces the front-end screens share: the palette, modal message panels with a close button,
// picture buttons for the settings toggles, and the furnishing of a loading-screen object.
//
// Naming (scripts and tests click by name): an object whose button calls handler X is named X; the close or
// cancel button of panel P is "CloseP"; panels carry the names of the component fields that refer to them.
#pragma once

#include <string>

#include "platform/ui/BackClosable.h"
#include "scenes/UiBuilder.h"

namespace platform {
class AudioSource;
}
class LoadScreen;

namespace scenes::frontend {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

namespace palette {
inline constexpr Color kBackdrop = Color::rgb(0.07f, 0.09f, 0.16f);
inline constexpr Color kCard = Color::rgb(0.14f, 0.18f, 0.29f);
inline constexpr Color kCardEdge = Color::rgb(0.98f, 0.71f, 0.16f);
inline constexpr Color kDim = Color::rgb(0, 0, 0, 0.62f);
inline constexpr Color kTitle = Color::rgb(1.0f, 0.80f, 0.22f);
inline constexpr Color kText = Color::rgb(0.92f, 0.94f, 0.98f);
inline constexpr Color kMuted = Color::rgb(0.62f, 0.68f, 0.80f);
inline constexpr Color kPrimary = Color::rgb(0.98f, 0.62f, 0.10f);    // play, accept, next
inline constexpr Color kSecondary = Color::rgb(0.22f, 0.50f, 0.86f);  // rate, restart, resume
inline constexpr Color kDanger = Color::rgb(0.86f, 0.28f, 0.26f);     // exit, menu
inline constexpr Color kNeutral = Color::rgb(0.30f, 0.34f, 0.44f);    // close, cancel
inline constexpr Color kReward = Color::rgb(0.20f, 0.72f, 0.42f);     // watch a video
inline constexpr Color kRoad = Color::rgb(0.16f, 0.17f, 0.20f);
}  // namespace palette

// A full-screen dimmed layer named `name` (inactive) that blocks presses behind it, with a rounded card in
// its middle; returns the card. The panel object is the card's parent.
GameObject* modal(Scene& scene, GameObject* parent, const std::string& name, Vec2 cardSize,
                  const std::string& title);
// Makes an existing object a modal layer like modal() does (stretched, dimmed, blocking) and returns its
// card.
GameObject* furnishModal(Scene& scene, GameObject* panel, Vec2 cardSize, const std::string& title);

// A message panel: a modal with a line of text and a close button "Close<name>" that hides it.
GameObject* messagePanel(Scene& scene, GameObject* parent, const std::string& name, const std::string& title,
                         const std::string& text, platform::AudioSource* click);
// Adds the text and the close button of a message panel to an existing object.
void furnishMessagePanel(Scene& scene, GameObject* panel, const std::string& title, const std::string& text,
                         platform::AudioSource* click);

// The size of a panel's close button, and of any button that stands in a row with one.
inline constexpr platform::Vec2 kCardButtonSize{300, 110};

// A rounded button with a caption on the card of a panel.
platform::ui::Button* cardButton(Scene& scene, GameObject* card, const std::string& name,
                                 const std::string& caption, Vec2 position, Vec2 size, Color color);
// A button that hides `panel` (and clicks); the back key presses it while the panel is shown.
platform::ui::Button* closeButton(Scene& scene, GameObject* card, GameObject* panel, Vec2 position,
                                  platform::AudioSource* click, const std::string& caption = "CLOSE");
// The panel's back-key behaviour (platform/BackKey.h), added on first use; the caller sets what it does.
platform::ui::BackClosable* backClosable(GameObject* panel);
// A square button showing a named built-in picture (the settings toggles).
platform::ui::Button* pictureButton(Scene& scene, GameObject* parent, const std::string& name,
                                    const std::string& picture, Vec2 anchor, Vec2 position, float size);

// An object carrying the click sound (the "click" clip).
platform::AudioSource* clickSound(GameObject* object);
// Plays `click` before the button's other listeners.
void clicks(platform::ui::Button* button, platform::AudioSource* click);

// Gives a loading-screen object (inactive in its scene) its panel, progress bar, loading picture and
// advertisement picture, and its LoadScreen component set to `sceneToLoad`. While it shows, the back key does
// nothing.
LoadScreen* furnishLoadScreen(Scene& scene, GameObject* screen, int sceneToLoad);

}  // namespace scenes::frontend

class OptionsPanel;

namespace scenes::frontend {

// The options panel "OptionsPanel" (inactive) under `parent`, built the same in every scene that offers it;
// the caller wires `toggleSetting` and the button that opens it. Buttons: "OptionsMusic", "OptionsSound",
// "OptionsVibration", "SteeringDown"/"SteeringUp", "TextDown"/"TextUp", "ReducedMotion", "WindowMode",
// "Bind<Action>Key1", "Bind<Action>Key2", "Bind<Action>Pad" (Action: Throttle, Brake, SteerLeft, SteerRight,
// Handbrake, Recover, Pause), "ResetControls" and "CloseOptionsPanel".
OptionsPanel* optionsPanel(Scene& scene, GameObject* parent, platform::AudioSource* click);

}  // namespace scenes::frontend
