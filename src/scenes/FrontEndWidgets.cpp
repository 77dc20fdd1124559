/*
 * Assembles the shared front-end widgets as object trees. furnishModal() nests panel, edge and
 * card, and the message and options panels put their content on the card it returns, two levels
 * below the panel. Buttons act through listeners that hold plain pointers to panels, sounds and
 * components, so those must live as long as the buttons can be pressed. clicks() is called before
 * a button's own action is added, which puts the sound first. The loading screen and the options
 * panel hand pointers to their widgets to a component on the same object.
 */
#include "scenes/FrontEndWidgets.h"

#include <functional>

#include "frontend/LoadScreen.h"
#include "frontend/OptionsPanel.h"
#include "platform/AudioSource.h"
#include "platform/ui/BackClosable.h"
#include "platform/ui/Picture.h"

namespace scenes::frontend {

using namespace scenes::ui;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::Picture;
using platform::ui::RectTransform;

namespace {
template <class T>
T* ensure(GameObject* o) {
    // Reuses a component the object already has, so furnishing an object that came with one does
    // not give it a second.
    if (T* t = o->getComponent<T>()) return t;
    return o->addComponent<T>();
}
}  // namespace

// Leaves the panel's active state alone: modal() and messagePanel() hide theirs after this
// returns, and other callers must do so themselves.
GameObject* furnishModal(Scene& scene, GameObject* panel, Vec2 cardSize, const std::string& title) {
    ensure<RectTransform>(panel)->fill();
    auto* dim = ensure<Image>(panel);
    dim->color = palette::kDim;
    dim->raycastTarget = true;
    // Square corners, because a radius would leave the corners of the layer undimmed.
    dim->cornerRadius = 0;
    // The edge is 8 larger than the card both ways and shares its centre, so 4 units show on each
    // side: a 900 x 460 card gets a 908 x 468 edge. Its radius is larger by the same 4, which
    // keeps the border even round the corners.
    GameObject* edge = ui::panel(scene, panel, panel->name + "Edge", kCenter, {0, 0}, cardSize + Vec2(8, 8),
                                 palette::kCardEdge, 34);
    GameObject* card =
        ui::panel(scene, edge, panel->name + "Card", kCenter, {0, 0}, cardSize, palette::kCard, 30);
    // An empty title makes no label at all.
    if (!title.empty()) {
        Label* t = label(scene, card, panel->name + "Title", title, kTop, {0, 40}, {cardSize.x - 80, 90}, 58,
                         palette::kTitle);
        t->bold = true;
    }
    return card;
}

GameObject* modal(Scene& scene, GameObject* parent, const std::string& name, Vec2 cardSize,
                  const std::string& title) {
    GameObject* panel = scene.createObject(name, parent);
    GameObject* card = furnishModal(scene, panel, cardSize, title);
    // The caller gets only the card and reaches the panel as card->parent()->parent(), since the
    // edge lies between them.
    panel->setActive(false);
    return card;
}

void furnishMessagePanel(Scene& scene, GameObject* panel, const std::string& title, const std::string& text,
                         platform::AudioSource* click) {
    GameObject* card = furnishModal(scene, panel, {900, 460}, title);
    label(scene, card, panel->name + "Text", text, kCenter, {0, -10}, {780, 140}, 38, palette::kText);
    closeButton(scene, card, panel, {0, -70}, click, "OK");
}

GameObject* messagePanel(Scene& scene, GameObject* parent, const std::string& name, const std::string& title,
                         const std::string& text, platform::AudioSource* click) {
    GameObject* panel = scene.createObject(name, parent);
    furnishMessagePanel(scene, panel, title, text, click);
    panel->setActive(false);
    // Returns the panel, not the card as modal() does, so the caller can show it directly.
    return panel;
}

Button* cardButton(Scene& scene, GameObject* card, const std::string& name, const std::string& caption,
                   Vec2 position, Vec2 size, Color color) {
    Button* b = button(scene, card, name, caption, kBottom, position, size, color, 44);
    // Half the height as radius makes the ends fully round: a height of 110 gives 55.
    b->gameObject().getComponent<Image>()->cornerRadius = size.y / 2;
    return b;
}

Button* closeButton(Scene& scene, GameObject* card, GameObject* panel, Vec2 position,
                    platform::AudioSource* click, const std::string& caption) {
    Button* b =
        cardButton(scene, card, "Close" + panel->name, caption, position, kCardButtonSize, palette::kNeutral);
    clicks(b, click);
    b->addListener([panel] { panel->setActive(false); });
    // The back key goes through the button instead of hiding the panel itself, so the sound and
    // the hiding stay in one place.
    backClosable(panel)->closeWith(b);
    return b;
}

platform::ui::BackClosable* backClosable(GameObject* panel) {
    return ensure<platform::ui::BackClosable>(panel);
}

Button* pictureButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& picture,
                      Vec2 anchor, Vec2 position, float size) {
    Button* b = button(scene, parent, name, "", anchor, position, {size, size}, Color::rgb(1, 1, 1));
    auto* img = b->gameObject().getComponent<Image>();
    // The radius scales with the button: a size of 100 gives 28.
    img->cornerRadius = size * 0.28f;
    img->preserveAspect = true;
    b->setPicture(Picture::named(picture));
    return b;
}

platform::AudioSource* clickSound(GameObject* object) {
    // Each call adds another source, so call this once per object and share the pointer among its
    // buttons.
    auto* src = object->addComponent<platform::AudioSource>();
    src->clip = platform::AudioClip::load("click");
    return src;
}

void clicks(Button* button, platform::AudioSource* click) {
    // Null is allowed and leaves the button silent.
    if (click) button->addListener([click] { click->play(); });
}

// Does not hide the screen; a caller that wants it hidden at first does that afterwards, as the
// level selection does.
LoadScreen* furnishLoadScreen(Scene& scene, GameObject* screen, int sceneToLoad) {
    ensure<RectTransform>(screen)->fill();
    auto* back = ensure<Image>(screen);
    back->color = palette::kBackdrop;
    back->cornerRadius = 0;
    back->raycastTarget = true;

    Label* title = label(scene, screen, screen->name + "Title", "LOADING", kCenter, {0, -300}, {1200, 140},
                         96, palette::kTitle);
    title->bold = true;
    label(scene, screen, screen->name + "Hint", "Helmet on, passenger ready...", kCenter, {0, -190},
          {1200, 70}, 40, palette::kMuted);

    // Both pictures are banners that fill from the left with the progress, each with its icon and caption.
    auto banner = [&](const char* name, const char* icon, const char* caption, Color color) {
        // Both banners take the same place and size, so they start hidden and at most one should
        // show at a time. Their names do not include the screen's, so reach them through the
        // LoadScreen fields, not by name.
        GameObject* b = ui::panel(scene, screen, name, kCenter, {0, 40}, {960, 200}, color, 30);
        GameObject* mark = ui::panel(scene, b, std::string(name) + "Icon", kLeft, {50, 0}, {130, 130},
                                     Color::rgb(1, 1, 1), 0);
        mark->getComponent<Image>()->picture = Picture::named(icon);
        mark->getComponent<Image>()->preserveAspect = true;
        // Shifted right to clear the icon: the icon spans 50 to 180 from the banner's left edge,
        // the caption 220 to 920.
        label(scene, b, std::string(name) + "Text", caption, kCenter, {90, 0}, {700, 120}, 60,
              Color::rgb(1, 1, 1))
            ->bold = true;
        b->setActive(false);
        return b;
    };
    GameObject* loading = banner("loadingImage", "loading", "ON THE WAY", Color::rgb(0.86f, 0.50f, 0.06f));
    GameObject* video = banner("videoAd", "video_ad", "ADVERTISEMENT", Color::rgb(0.16f, 0.60f, 0.36f));

    auto* bar = slider(scene, screen, screen->name + "Bar", kCenter, {0, 260}, {1100, 44});
    bar->backColor = Color::rgb(0.18f, 0.20f, 0.28f);
    bar->fillColor = palette::kPrimary;

    // The scene is on its way out: the back key waits with it.
    backClosable(screen)->keepKey();

    auto* ls = screen->addComponent<LoadScreen>();
    ls->sceneToLoad = sceneToLoad;
    ls->Slider = bar;
    ls->loadingImage = loading;
    ls->videoAd = video;
    return ls;
}

}  // namespace scenes::frontend

namespace scenes::frontend {

OptionsPanel* optionsPanel(Scene& scene, GameObject* parent, platform::AudioSource* click) {
    // Narrow enough for a 4:3 screen (1440 reference units wide).
    constexpr Vec2 kCard{1400, 960};
    GameObject* card = modal(scene, parent, "OptionsPanel", kCard, "OPTIONS");
    GameObject* panel = card->parent()->parent();
    auto* options = panel->addComponent<OptionsPanel>();
    options->Panel = panel;
    // Back runs the component's own handler here, where closeButton() would have tied the key to a
    // button.
    backClosable(panel)->onBack = [options] { options->Back(); };

    // These helpers capture locals by reference, which works because they run only during the
    // build. The listeners outlive it and must capture by value.
    auto small = [&](const std::string& name, const std::string& text, Vec2 at, Vec2 size, Color color,
                     float fontSize = 34) {
        Button* b = button(scene, card, name, text, kTopLeft, at, size, color, fontSize);
        b->gameObject().getComponent<Image>()->cornerRadius = size.y / 2;
        clicks(b, click);
        return b;
    };
    // A row's title, as tall as the buttons beside it so the two line up.
    auto rowLabel = [&](const std::string& name, const std::string& text, Vec2 at, Vec2 size) {
        Label* l = label(scene, card, name, text, kTopLeft, at, size, 32, palette::kText);
        l->alignment = platform::ui::Align::Left;
        return l;
    };

    // Left: the settings, the ride's feel and how things are shown, a row each.
    constexpr float kLeft = 50, kValue = 380, kRow0 = 140, kStep = 58;
    // Rows are 58 apart and 54 high, leaving 4 between them. Row 10, the last, starts at 140 + 10
    // * 58 = 720 and ends at 774, above the hint at 794.
    constexpr Vec2 kToggle{250, 54}, kStepButton{54, 54};
    auto toggle = [&](int row, const std::string& title, const std::string& name,
                      std::function<void()> press) {
        float y = kRow0 + float(row) * kStep;
        rowLabel(name + "Label", title, {kLeft, y}, {320, kToggle.y});
        Button* b = small(name, "", {kValue, y}, kToggle, palette::kSecondary);
        b->addListener(std::move(press));
        // The value is the button's caption, kept up to date by the panel.
        Label* value = label(scene, &b->gameObject(), name + "Caption", "", kCenter, {0, 0}, kToggle, 34);
        value->bold = true;
        return value;
    };
    // One member function serves both buttons, called with -1 for down and +1 for up. The three
    // parts span 380 to 434, 440 to 570 and 576 to 630, so the row ends level with the 250 wide
    // toggles.
    auto stepper = [&](int row, const std::string& title, const std::string& name,
                       void (OptionsPanel::*step)(int)) {
        float y = kRow0 + float(row) * kStep;
        rowLabel(name + "Label", title, {kLeft, y}, {320, kToggle.y});
        small(name + "Down", "-", {kValue, y}, kStepButton, palette::kNeutral)->addListener([options, step] {
            (options->*step)(-1);
        });
        Label* value = label(scene, card, name + "Value", "100 %", kTopLeft, {kValue + 60, y}, {130, 54}, 34,
                             palette::kText);
        small(name + "Up", "+", {kValue + 196, y}, kStepButton, palette::kNeutral)
            ->addListener([options, step] { (options->*step)(1); });
        return value;
    };
    const char* settings[] = {"MUSIC", "SOUND", "VIBRATION"};
    const char* settingNames[] = {"OptionsMusic", "OptionsSound", "OptionsVibration"};
    // The index picks the title, the object name, the value slot and the argument of
    // ToggleSetting(), so the two lists must keep the order that function expects.
    for (int i = 0; i < 3; ++i)
        options->settingValues[size_t(i)] =
            toggle(i, settings[i], settingNames[i], [options, i] { options->ToggleSetting(i); });
    // The first argument only places the row; two rows with the same number would overlap.
    options->steeringValue = stepper(3, "STEERING", "Steering", &OptionsPanel::StepSteering);
    options->textValue = stepper(4, "TEXT SIZE", "Text", &OptionsPanel::StepText);
    options->subtitlesValue = toggle(5, "SUBTITLES", "Subtitles", [options] { options->ToggleSubtitles(); });
    options->subtitleSizeValue = stepper(6, "SUBTITLE SIZE", "SubtitleSize", &OptionsPanel::StepSubtitles);
    options->motionValue =
        toggle(7, "REDUCED MOTION", "ReducedMotion", [options] { options->ToggleMotion(); });
    options->contrastValue =
        toggle(8, "HIGH CONTRAST", "HighContrast", [options] { options->ToggleContrast(); });
    options->windowValue = toggle(9, "WINDOW", "WindowMode", [options] { options->ToggleWindow(); });
    options->trafficValue = toggle(10, "STREET TRAFFIC", "Traffic", [options] { options->ToggleTraffic(); });

    // Right: the riding controls, two keys and a controller button each.
    constexpr float kActionX = 690, kKey1 = 945, kKey2 = 1090, kPad = 1235, kActionRow0 = 190;
    // Only the first entry names its type; it fixes the element type that the braced entries after
    // it convert to.
    for (auto [x, text] : {std::pair{kKey1, "KEY"}, {kKey2, "KEY"}, {kPad, "PAD"}})
        label(scene, card, std::string("Heading") + text, text, kTopLeft, {x, kActionRow0 - 50}, {135, 40},
              30, palette::kMuted);
    // Both lists are indexed by the numeric value of platform::Action, so they need one entry per
    // action, in the enum's order.
    const char* actionTitles[] = {"THROTTLE",   "BRAKE",   "STEER LEFT", "STEER RIGHT",
                                  "HAND BRAKE", "RECOVER", "PAUSE"};
    const char* actionNames[] = {"Throttle",  "Brake",   "SteerLeft", "SteerRight",
                                 "Handbrake", "Recover", "Pause"};
    for (int i = 0; i < platform::Controls::kActions; ++i) {
        float y = kActionRow0 + float(i) * 74;
        auto action = platform::Action(i);
        rowLabel(std::string("Action") + actionNames[i], actionTitles[i], {kActionX, y}, {250, 60});
        OptionsPanel::Row& row = options->rows[size_t(i)];
        for (int slot = 0; slot < 2; ++slot) {
            // Slots count from 0 but names from 1: slot 0 of the throttle is "BindThrottleKey1".
            row.keys[size_t(slot)] =
                small(std::string("Bind") + actionNames[i] + "Key" + std::to_string(slot + 1), "-",
                      {slot ? kKey2 : kKey1, y}, {135, 60}, palette::kNeutral, 28);
            row.keys[size_t(slot)]->addListener([options, action, slot] { options->Bind(action, slot); });
        }
        row.pad = small(std::string("Bind") + actionNames[i] + "Pad", "-", {kPad, y}, {135, 60},
                        palette::kNeutral, 28);
        // Slot -1 tells Bind() that the controller button is meant, not a key.
        row.pad->addListener([options, action] { options->Bind(action, -1); });
    }
    // Sits below the seven action rows at 190 + 518 + 8 = 716; the 7 must follow the number of
    // actions. It spans 945 to 1370, from the first key column to the right edge of the pad
    // column.
    small("ResetControls", "RESET CONTROLS", {kActionX + 255, kActionRow0 + 7 * 74.f + 8}, {425, 64},
          palette::kDanger)
        ->addListener([options] { options->ResetControls(); });

    // Ends at 838, just above the close button, whose top is at 960 - 16 - 100 = 844.
    options->hint =
        label(scene, card, "OptionsHint", "", kTop, {0, 794}, {kCard.x - 140, 44}, 32, palette::kMuted);
    // Built with cardButton(), not closeButton(), because closing must go through options->Close()
    // and the back key already has its handler.
    Button* close =
        cardButton(scene, card, "CloseOptionsPanel", "CLOSE", {0, -16}, {340, 100}, palette::kPrimary);
    clicks(close, click);
    close->addListener([options] { options->Close(); });
    close->focusPriority = 1;
    return options;
}

}  // namespace scenes::frontend
