// Naming (scripts and tests click by name): an object whose button calls handler X is named X ("Pause",
// "ShowTheWay", "Resume", "Menu", "Restart", "NextLevel", "DestOk", "RateUs", "ShowRewardedAd"). When the
// same handler appears on two panels of the scene, the later panel's button carries that panel's name as a
// suffix: the fail panel comes first ("Menu", "Restart"), then the pause panel ("MenuPause", "RestartPause")
// and the complete panel
// ("MenuLevelCompl", "RestartLevelCompl"). The close button of panel P is "CloseP". Panels keep the names of
// the fields that refer to them.
#include "scenes/gameplay/GameplayPanels.h"

#include <cassert>
#include <string>

#include "frontend/GamePlayBtns.h"
#include "frontend/LevlCom.h"
#include "frontend/OptionsPanel.h"
#include "frontend/PrefKeys.h"
#include "frontend/ResultPanel.h"
#include "frontend/SplitToast.h"
#include "mission/MissionClock.h"
#include "mission/RideAssist.h"
#include "mission/levelManager.h"
#include "platform/AudioSource.h"
#include "platform/Device.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/bike/TouchDriveButtons.h"
#include "platform/ui/SubtitleView.h"
#include "scenes/FrontEndWidgets.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using namespace ui;
using platform::AudioSource;
using platform::ui::Button;
using platform::ui::Label;
namespace pal = frontend::palette;

GameObject* need(platform::Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    assert(o && "the gameplay builder creates every panel the front end furnishes, by its field name");
    return o;
}

// A panel button that clicks first, then runs `handler`.
Button* panelButton(Scene& scene, GameObject* card, const std::string& name, const std::string& caption,
                    Vec2 position, Vec2 size, Color color, GamePlayBtns* btns,
                    void (GamePlayBtns::*handler)()) {
    Button* b = frontend::cardButton(scene, card, name, caption, position, size, color);
    b->addListener([btns, handler] { (btns->*handler)(); });
    return b;
}

constexpr float kDriveButtonSize = 210;

// A round, see-through driving button for a thumb, showing one of the window's built-in symbols. Placed by
// the corner named by `anchor`.
Button* driveButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& symbol,
                    Vec2 anchor, Vec2 position, Color color) {
    constexpr float kSize = kDriveButtonSize;
    Button* b = button(scene, parent, name, "", anchor, position, {kSize, kSize}, color);
    b->gameObject().getComponent<platform::ui::Image>()->cornerRadius = kSize / 2;
    b->focusable = false;  // ridden with the keys that would otherwise move the focus
    GameObject* icon =
        node(scene, &b->gameObject(), name + "Icon", kCenter, {0, 0}, {kSize * 0.6f, kSize * 0.6f});
    auto* img = icon->addComponent<platform::ui::Image>();
    img->picture = platform::ui::Picture::named(symbol);
    img->color = Color::rgb(1, 1, 1, 0.9f);
    img->raycastTarget = false;
    return b;
}

// The riding buttons: steering for the left thumb right of the minimap (30 in from the corner, 340 wide),
// brake and throttle for the right thumb in the bottom-right corner, clear of the minimap and the pause
// button. They show for a touch screen; the keyboard hint shows instead for keys and gamepads.
void addDriveButtons(Scene& scene, GameObject* controlls, GameObject* motorBike) {
    auto* drive = controlls->addComponent<platform::TouchDriveButtons>();
    drive->bike = motorBike->getComponent<platform::MotorbikeController>();
    const Color steer = Color::rgb(0.05f, 0.07f, 0.1f, 0.4f);
    constexpr float kMargin = 30, kGap = 20, kStep = kDriveButtonSize + kGap;
    const float left = kMargin + 340 + kMargin;
    drive->steerLeft =
        driveButton(scene, controlls, "SteerLeft", "arrow_left", kBottomLeft, {left, -kMargin}, steer);
    drive->steerRight = driveButton(scene, controlls, "SteerRight", "arrow_right", kBottomLeft,
                                    {left + kStep, -kMargin}, steer);
    drive->accelerate = driveButton(scene, controlls, "Accelerate", "arrow_up", kBottomRight,
                                    {-kMargin, -kMargin}, Color::rgb(0.12f, 0.58f, 0.3f, 0.45f));
    drive->brake = driveButton(scene, controlls, "Brake", "brake", kBottomRight, {-kMargin - kStep, -kMargin},
                               Color::rgb(0.75f, 0.16f, 0.14f, 0.45f));
    // The keyboard hint takes their place when they are not wanted: along the bottom edge, right of the
    // minimap.
    if (GameObject* hint = controlls->findChild("DriveHint")) {
        drive->keyHint = hint;
        auto* rt = hint->getComponent<platform::ui::RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {-(left + kMargin), 50};
        rt->anchoredPosition = {(left - kMargin) * 0.5f, -kMargin};
    }
}

}  // namespace

void buildGameplayPanels(platform::Scene& scene) {
    GameObject* destPanel = need(scene, "DestPanel");
    GameObject* pauseScreen = need(scene, "PauseScreen");
    GameObject* levelFailed = need(scene, "LevelFailed");
    GameObject* watchAd = need(scene, "WatchAd");
    GameObject* noAds = need(scene, "NoAds");
    GameObject* noInternet = need(scene, "NoInternet");
    GameObject* ratePanel = need(scene, "RatePanel");
    GameObject* levelCompl = need(scene, "LevelCompl");
    GameObject* menuLoadScreen = need(scene, "MenuLoadScreen");
    GameObject* restartLoadScreen = need(scene, "RestartLoadScreen");
    GameObject* motorBike = need(scene, "MotorBike");
    GameObject* controlls = need(scene, "Controlls");

    GameObject* controller = scene.createObject("GamePlayBtns");
    auto* btns = controller->addComponent<GamePlayBtns>();
    AudioSource* click = frontend::clickSound(controller);
    btns->NormalBtnSound = click;
    btns->MenuLoadScreen = menuLoadScreen;
    btns->RestartLoadScreen = restartLoadScreen;
    btns->PauseScreen = pauseScreen;
    btns->DestPanel = destPanel;
    btns->NoInternet = noInternet;
    btns->WatchAd = watchAd;
    btns->LevelFailed = levelFailed;
    btns->NoAds = noAds;
    btns->RatePanel = ratePanel;
    btns->MotorBike = motorBike;
    // "Show me the way", with its line on the HUD while the autopilot rides.
    auto* assist = controller->addComponent<RideAssist>();
    assist->MotorBike = motorBike;
    assist->Clock = need(scene, "MissionClock")->getComponent<MissionClock>();
    GameObject* hint = panel(scene, controlls, "AssistHint", kTop, {0, 240}, {1000, 70},
                             Color::rgb(0.05f, 0.2f, 0.13f, 0.8f), 24);
    hint->getComponent<platform::ui::Image>()->raycastTarget = false;
    label(scene, hint, "AssistHintText", "Riding you to the next stop. Steer or brake to take over.", kCenter,
          {0, 0}, {1000, 70}, 34, pal::kText);
    hint->setActive(false);
    assist->Hint = hint;
    btns->Assist = assist;

    // HUD: the pause button sits with the riding controls, beneath every panel.
    Button* pause = frontend::pictureButton(scene, controlls, "Pause", "pause", kTopRight, {-40, 20}, 120);
    pause->gameObject().getComponent<platform::ui::Image>()->color = Color::rgb(0.98f, 0.71f, 0.16f);
    pause->addListener([btns] { btns->Pause(); });
    pause->focusable = false;  // Enter and Space ride; the back key and P pause
    addDriveButtons(scene, controlls, motorBike);

    // Briefing: the mission's goal over the frozen city.
    GameObject* destCard = frontend::furnishModal(scene, destPanel, {1240, 600}, "YOUR NEXT RIDE");
    if (GameObject* text = destPanel->findChild("Text")) {
        text->setParent(destCard, false);  // into the card, so it draws over it
        text->getComponent<platform::ui::RectTransform>()->place(kCenter, {0, -20}, {1120, 260});
        if (auto* l = text->getComponent<Label>()) {
            l->fontSize = 42;
            l->color = pal::kText;
        }
    }
    panelButton(scene, destCard, "DestOk", "LET'S GO", {0, -80}, {420, 110}, pal::kPrimary, btns,
                &GamePlayBtns::DestOk)
        ->focusPriority = 1;
    // Back on the briefing: the ride has not begun, so it goes up to the menu (the clock runs again first).
    frontend::backClosable(destPanel)->onBack = [btns] { btns->Menu(); };

    // Fail panel with the continue offer inside it; a granted continue hides both, so it is offered once a
    // mission.
    GameObject* failCard = frontend::furnishModal(scene, levelFailed, {1100, 700}, "TIME'S UP!");
    label(scene, failCard, "LevelFailedText", "Your passenger is still waiting.", kTop, {0, 150}, {960, 60},
          38, pal::kMuted);
    watchAd->setParent(failCard, false);
    watchAd->getComponent<platform::ui::RectTransform>()->place(kCenter, {0, 10}, {900, 220});
    auto* offer = watchAd->addComponent<platform::ui::Image>();
    offer->color = Color::rgb(0.10f, 0.30f, 0.22f);
    offer->cornerRadius = 26;
    label(scene, watchAd, "WatchAdText", "Watch a video for 3 more minutes", kTop, {0, 20}, {860, 60}, 38,
          pal::kText);
    Button* cont = frontend::cardButton(scene, watchAd, "ShowRewardedAd", "CONTINUE  +3:00", {0, -20},
                                        {480, 100}, pal::kReward);
    cont->addListener([btns] { btns->ShowRewardedAd(); });
    cont->focusPriority = 2;  // the offer first; once it is used up, RETRY
    watchAd->setActive(true);
    Button* failMenu = panelButton(scene, failCard, "Menu", "MENU", {-190, -80}, {320, 110}, pal::kDanger,
                                   btns, &GamePlayBtns::Menu);
    frontend::backClosable(levelFailed)->closeWith(failMenu);
    panelButton(scene, failCard, "Restart", "RETRY", {190, -80}, {320, 110}, pal::kSecondary, btns,
                &GamePlayBtns::Restart)
        ->focusPriority = 1;

    // Pause, in one column (the focus moves down it in this order).
    GameObject* pauseCard = frontend::furnishModal(scene, pauseScreen, {900, 920}, "PAUSED");
    Button* resume = panelButton(scene, pauseCard, "Resume", "RESUME", {0, -620}, {560, 110}, pal::kPrimary,
                                 btns, &GamePlayBtns::Resume);
    frontend::backClosable(pauseScreen)->closeWith(resume);
    resume->focusPriority = 1;
    panelButton(scene, pauseCard, "ShowTheWay", "SHOW ME THE WAY", {0, -480}, {560, 110}, pal::kReward, btns,
                &GamePlayBtns::ShowTheWay);
    Button* openOptions = frontend::cardButton(scene, pauseCard, "OptionsPause", "OPTIONS", {0, -340},
                                               {560, 110}, pal::kSecondary);
    frontend::clicks(openOptions, click);
    panelButton(scene, pauseCard, "RestartPause", "RESTART", {0, -200}, {560, 110}, pal::kSecondary, btns,
                &GamePlayBtns::Restart);
    panelButton(scene, pauseCard, "MenuPause", "MAIN MENU", {0, -60}, {560, 110}, pal::kDanger, btns,
                &GamePlayBtns::Menu);

    // Level complete; LevlCom runs when a mission shows it, and ResultPanel fills in the ride's result: who
    // arrived, the stars against par, time used, par and time left, and a new best.
    GameObject* complCard = frontend::furnishModal(scene, levelCompl, {1100, 900}, "RIDE COMPLETE!");
    auto* result = levelCompl->addComponent<ResultPanel>();
    result->clock = assist->Clock;
    result->message = label(scene, complCard, "LevelComplText", ResultPanel::arrivedText(1), kTop, {0, 150},
                            {1000, 60}, 40, pal::kText);
    constexpr float kStar = 130;
    for (int i = 0; i < 3; ++i) {
        GameObject* star =
            panel(scene, complCard, "ResultStar" + std::to_string(i + 1), kTop,
                  {(i - 1) * (kStar + 30), 225 + (i == 1 ? 0 : 18)}, {kStar, kStar}, Color::rgb(1, 1, 1), 0);
        auto* img = star->getComponent<platform::ui::Image>();
        img->picture = platform::ui::Picture::named("star");
        img->preserveAspect = true;
        img->raycastTarget = false;
        result->stars[i] = img;
    }
    result->times = label(scene, complCard, "ResultTimes", "", kTop, {0, 395}, {1000, 56}, 40, pal::kText);
    result->best = label(scene, complCard, "ResultBest", "", kTop, {0, 462}, {1000, 56}, 38, pal::kTitle);
    result->best->bold = true;
    panelButton(scene, complCard, "NextLevel", "NEXT RIDE", {0, -230}, {480, 120}, pal::kPrimary, btns,
                &GamePlayBtns::NextLevel)
        ->focusPriority = 1;
    Button* complMenu = panelButton(scene, complCard, "MenuLevelCompl", "MENU", {-190, -80}, {320, 100},
                                    pal::kDanger, btns, &GamePlayBtns::Menu);
    frontend::backClosable(levelCompl)->closeWith(complMenu);
    panelButton(scene, complCard, "RestartLevelCompl", "REPLAY", {190, -80}, {320, 100}, pal::kSecondary,
                btns, &GamePlayBtns::Restart);
    auto* levlCom = levelCompl->addComponent<LevlCom>();
    levlCom->RateUs = ratePanel;
    levlCom->MotorBike = motorBike;
    levlCom->GamePlayBGM = need(scene, "GamePlayBGM");

    // Rate request, over the complete panel.
    GameObject* rateCard = frontend::furnishModal(scene, ratePanel, {1000, 520}, "ENJOYING PILLION?");
    label(scene, rateCard, "RatePanelText", "A quick rating helps other riders find us.", kCenter, {0, -20},
          {880, 100}, 40, pal::kText);
    panelButton(scene, rateCard, "RateUs", "RATE NOW", {-180, -80}, {360, 110}, pal::kPrimary, btns,
                &GamePlayBtns::RateUs)
        ->focusPriority = 1;
    frontend::closeButton(scene, rateCard, ratePanel, {200, -80}, click, "LATER");

    // The split time of each leg, at the top of the HUD below the countdown; the drop-off's cut-scene
    // fades in with it.
    GameObject* toastBox = panel(scene, need(scene, "Hud"), "SplitToast", kTop, {0, 130}, {1000, 84},
                                 Color::rgb(0.10f, 0.45f, 0.24f, 0.92f), 24);
    toastBox->getComponent<platform::ui::Image>()->raycastTarget = false;
    auto* toast = controller->addComponent<SplitToast>();
    toast->clock = result->clock;
    toast->box = toastBox;
    toast->background = toastBox->getComponent<platform::ui::Image>();
    toast->text = label(scene, toastBox, "SplitText", "", kCenter, {0, 0}, {960, 84}, 42, pal::kText);
    toast->text->bold = true;

    frontend::furnishMessagePanel(scene, noAds, "NO VIDEO",
                                  "No video is available right now. Please try again "
                                  "later.",
                                  click);
    frontend::furnishMessagePanel(scene, noInternet, "NO INTERNET",
                                  "Connect to the internet to watch a video.", click);

    frontend::furnishLoadScreen(scene, menuLoadScreen, kMainMenu);
    frontend::furnishLoadScreen(scene, restartLoadScreen, kGameplay);

    // Options over the pause panel; its toggles do what the menu's do, applied to the ride's music at once.
    OptionsPanel* options = frontend::optionsPanel(scene, destPanel->parent(), click);
    auto* manager = need(scene, "LevelManager")->getComponent<levelManager>();
    options->toggleSetting = [manager](int i) {
        using namespace prefkeys;
        auto& prefs = *platform::services().prefs;
        const char* keys[] = {kMusic, kSound, kViber};
        bool on = !isOn(prefs.getString(keys[i]));
        prefs.setString(keys[i], on ? kOn : kOff);
        if (i == 2 && on) platform::services().device->vibrate();
        manager->SetSettings();
    };
    openOptions->addListener([options] { options->Open(); });

    // Subtitles of the passengers' lines, over the fade of a cut-scene (built last, so drawn last).
    GameObject* subtitles = panel(scene, destPanel->parent(), "Subtitles", kBottom, {0, -170}, {1300, 110},
                                  Color::rgb(0.02f, 0.03f, 0.06f, 0.78f), 26);
    subtitles->getComponent<platform::ui::Image>()->raycastTarget = false;
    Label* words = subtitles->addComponent<Label>();
    words->fontSize = 44;
    words->bold = true;
    words->color = Color::rgb(1, 1, 1);
    subtitles->addComponent<platform::ui::SubtitleView>();
}

}  // namespace scenes
