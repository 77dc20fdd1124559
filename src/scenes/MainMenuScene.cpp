// Scene 0, the main menu: privacy-policy panel, menu panel with play, a mission to resume, rate, exit and
// the three settings toggles, exit confirmation, and the persistent menu music.
//
// Naming (scripts and tests click by name): an object whose button calls handler X is named X
// ("PrivAccepted", "VisitWeb", "Play", "Rate", "Exit", "MusicBtn", "SoundBtn", "VibBtn" after the toggle
// fields); the close or cancel button of panel P is "CloseP"; panels carry their field names ("PrivPolicy",
// "MainMenu", "ExitPanel"). The menu's own exit button only opens the confirmation, so it is "OpenExitPanel";
// "Exit" is the confirm. "Resume" offers a mission left in progress, through "ResumeLoadScreen".
#include "frontend/BGMLoop.h"
#include "frontend/MenuButtons.h"
#include "frontend/OptionsPanel.h"
#include "frontend/ResumeOffer.h"
#include "platform/AudioSource.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "scenes/AdManagerObject.h"
#include "scenes/FrontEndWidgets.h"
#include "scenes/PromoObjects.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using namespace ui;
using platform::ui::Button;
using platform::ui::Picture;
namespace pal = frontend::palette;

// The road across the lower part of the menu: asphalt with a dashed centre line, the night below it.
void road(Scene& scene, GameObject* root) {
    GameObject* asphalt = panel(scene, root, "Road", kBottom, {0, -110}, {4000, 190}, pal::kRoad, 0);
    asphalt->getComponent<platform::ui::Image>()->raycastTarget = false;
    for (int i = 0; i < 16; ++i) {
        GameObject* dash = panel(scene, asphalt, "RoadDash" + std::to_string(i), kCenter,
                                 {-1875.f + 250.f * i, 0}, {130, 14}, Color::rgb(0.96f, 0.86f, 0.35f), 7);
        dash->getComponent<platform::ui::Image>()->raycastTarget = false;
    }
}

}  // namespace

void buildMainMenu(platform::Scene& scene) {
    // The music object first: a newcomer must remove itself before its source's play-on-awake starts it.
    GameObject* musicObject = scene.createObject("BGMMLoop");
    musicObject->tag = BGMLoop::kTag;
    musicObject->addComponent<BGMLoop>();
    auto* music = musicObject->addComponent<platform::AudioSource>();
    music->clip = platform::AudioClip::load("menu_music");
    music->loop = true;
    music->playOnAwake = true;
    music->ignoreListenerPause = true;

    addAdManager(scene);

    GameObject* controller = scene.createObject("MenuButtons");
    auto* menu = controller->addComponent<MenuButtons>();
    auto* click = frontend::clickSound(controller);
    menu->NormalSounds = click;
    menu->Music = music;
    menu->privacyPolicyUrl =
        platform::settings::getString("website", "https://pillion.example.com") + "/privacy-policy.html";
    auto clicking = [menu](Button* b) {
        b->addListener([menu] { menu->PlayNormal(); });
        return b;
    };

    GameObject* root = canvas(scene, "Canvas");
    panel(scene, root, "Background", kCenter, {0, 0}, {1920, 1080}, pal::kBackdrop, 0)
        ->getComponent<platform::ui::RectTransform>()
        ->fill();
    GameObject* glow =
        panel(scene, root, "Glow", kTop, {0, 80}, {1100, 300}, Color::rgb(0.16f, 0.22f, 0.38f), 150);
    glow->getComponent<platform::ui::Image>()->raycastTarget = false;
    label(scene, root, "Title", "PILLION", kTop, {0, 120}, {1200, 180}, 150, pal::kTitle)->bold = true;
    label(scene, root, "Subtitle", "MOTORBIKE TAXI", kTop, {0, 300}, {1200, 70}, 48, pal::kMuted);
    road(scene, root);
    addPromo(scene, root);  // below the panels: their dimmed layers cover the more-games button

    // Menu panel: hidden until the policy is accepted.
    // As wide as the window, so the toggles keep to its right edge at any aspect.
    GameObject* mainMenu = node(scene, root, "MainMenu", kCenter, {0, 80}, {0, 560});
    auto* menuRect = mainMenu->getComponent<platform::ui::RectTransform>();
    menuRect->anchorMin = {0, 0.5f};
    menuRect->anchorMax = {1, 0.5f};
    Button* play =
        clicking(button(scene, mainMenu, "Play", "PLAY", kCenter, {0, -70}, {520, 150}, pal::kPrimary, 72));
    play->gameObject().getComponent<platform::ui::Image>()->cornerRadius = 75;
    play->addListener([menu] { menu->Play(); });
    play->focusPriority = 1;  // keyboard and gamepad focus start on the main action
    Button* rate = clicking(
        button(scene, mainMenu, "Rate", "RATE US", kCenter, {-150, 100}, {280, 110}, pal::kSecondary, 44));
    rate->gameObject().getComponent<platform::ui::Image>()->cornerRadius = 55;
    rate->addListener([menu] { menu->Rate(); });

    // Settings toggles: each shows its current state's picture.
    GameObject* toggles = panel(scene, mainMenu, "Settings", kRight, {-170, -70}, {180, 520}, pal::kCard, 36);
    Button* musicBtn =
        clicking(frontend::pictureButton(scene, toggles, "MusicBtn", "music_on", kTop, {0, 40}, 130));
    musicBtn->addListener([menu] { menu->changeSettings(0); });
    Button* soundBtn =
        clicking(frontend::pictureButton(scene, toggles, "SoundBtn", "sound_on", kCenter, {0, 0}, 130));
    soundBtn->addListener([menu] { menu->changeSettings(1); });
    Button* vibBtn =
        clicking(frontend::pictureButton(scene, toggles, "VibBtn", "vib_on", kBottom, {0, -40}, 130));
    vibBtn->addListener([menu] { menu->changeSettings(2); });
    mainMenu->setActive(false);

    // Exit confirmation, opened by the exit button or the back key.
    GameObject* exitCard = frontend::modal(scene, root, "ExitPanel", {900, 460}, "LEAVE THE CITY?");
    GameObject* exitPanel = exitCard->parent()->parent();
    label(scene, exitCard, "ExitPanelText", "Your passengers will miss you.", kCenter, {0, -10}, {800, 80},
          38, pal::kText);
    Button* confirm = clicking(frontend::cardButton(scene, exitCard, "Exit", "EXIT", {-170, -80},
                                                    frontend::kCardButtonSize, pal::kDanger));
    confirm->addListener([menu] { menu->Exit(); });
    // The focus starts on staying: a stray Enter must not quit the game.
    frontend::closeButton(scene, exitCard, exitPanel, {170, -80}, click, "CANCEL")->focusPriority = 1;

    Button* openExit = clicking(
        button(scene, mainMenu, "OpenExitPanel", "EXIT", kCenter, {150, 100}, {280, 110}, pal::kDanger, 44));
    openExit->gameObject().getComponent<platform::ui::Image>()->cornerRadius = 55;
    openExit->addListener([exitPanel] { exitPanel->setActive(true); });

    // A mission left in progress: offered above the main action (ResumeOffer shows it).
    GameObject* resumeLoadScreen = scene.createObject("ResumeLoadScreen", root);
    frontend::furnishLoadScreen(scene, resumeLoadScreen, kGameplay);
    resumeLoadScreen->setActive(false);
    auto* offer = controller->addComponent<ResumeOffer>();
    Button* resume =
        button(scene, mainMenu, "Resume", "RESUME", kCenter, {0, -192}, {600, 72}, pal::kReward, 38);
    resume->gameObject().getComponent<platform::ui::Image>()->cornerRadius = 36;
    resume->addListener([offer] { offer->Resume(); });
    offer->ResumeBtn = resume;
    offer->Caption = resume->gameObject().getComponentInChildren<platform::ui::Label>(true);
    offer->LoadScreen = resumeLoadScreen;
    offer->NormalSounds = click;
    resume->gameObject().setActive(false);

    Button* openOptions = clicking(
        button(scene, mainMenu, "Options", "OPTIONS", kCenter, {0, 235}, {580, 100}, pal::kNeutral, 44));
    openOptions->gameObject().getComponent<platform::ui::Image>()->cornerRadius = 50;
    OptionsPanel* options = frontend::optionsPanel(scene, root, click);
    options->toggleSetting = [menu](int i) { menu->changeSettings(float(i)); };
    openOptions->addListener([options] { options->Open(); });

    // Privacy policy: shown on the first launch until accepted.
    GameObject* policyCard = frontend::modal(scene, root, "PrivPolicy", {1100, 560}, "PRIVACY POLICY");
    GameObject* privPolicy = policyCard->parent()->parent();
    label(scene, policyCard, "PrivPolicyText",
          "We use ads and anonymous usage statistics to keep the rides free. Please read and accept our "
          "privacy "
          "policy to continue.",
          kTop, {0, 175}, {960, 150}, 36, pal::kText);
    Button* visit = clicking(button(scene, policyCard, "VisitWeb", "Read the privacy policy", kTop, {0, 330},
                                    {620, 60}, Color::rgb(0, 0, 0, 0), 36));
    visit->gameObject().getComponentInChildren<platform::ui::Label>(true)->color =
        Color::rgb(0.45f, 0.72f, 1.0f);
    visit->addListener([menu] { menu->VisitWeb(); });
    Button* accept = clicking(frontend::cardButton(scene, policyCard, "PrivAccepted", "ACCEPT", {0, -50},
                                                   {400, 110}, pal::kPrimary));
    accept->addListener([menu] { menu->PrivAccepted(); });
    accept->focusPriority = 1;

    menu->MainMenu = mainMenu;
    menu->PrivPolicy = privPolicy;
    menu->ExitPanel = exitPanel;
    menu->MusicOn = Picture::named("music_on");
    menu->MusicOff = Picture::named("music_off");
    menu->SoundOn = Picture::named("sound_on");
    menu->SoundOff = Picture::named("sound_off");
    menu->VibOn = Picture::named("vib_on");
    menu->VibOff = Picture::named("vib_off");
    menu->MusicBtn = musicBtn;
    menu->SoundBtn = soundBtn;
    menu->VibBtn = vibBtn;
}

}  // namespace scenes
