// Scene 1, the level selection: fifteen level buttons (each with its lock overlay as first child), the back
// button, the unlock offer with its no-video and no-internet messages, and the loading screen to the city.
//
// Naming (scripts and tests click by name): an object whose button calls handler X is named X ("Level1" ...
// "Level15" for LevelSelected(1..15), "BackBtn"); the watch button of the offer panel is "Watch"; the close
// button of panel P is "CloseP"; panels carry their field names ("WatchAd", "NoAds", "NoInternet",
// "LoadScreen").
#include <string>

#include "frontend/LevelBests.h"
#include "frontend/LevelSelection.h"
#include "frontend/LevelTileFocus.h"
#include "platform/AudioSource.h"
#include "platform/Scene.h"
#include "platform/ui/FocusCaption.h"
#include "scenes/FrontEndWidgets.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using namespace ui;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::Picture;
namespace pal = frontend::palette;

constexpr int kColumns = 5;
constexpr float kTile = 220, kGap = 40;

// Tile colours rise from green to red with the level number.
Color tileColor(int level) {
    float t = (level - 1) / 14.f;
    return Color::rgb(0.20f + 0.70f * t, 0.70f - 0.40f * t, 0.42f - 0.14f * t);
}

// The tile's best ride, over the number: three stars along the top and the time along the bottom (both
// hidden until LevelBests finds a best). They let presses through to the tile.
LevelBests::Tile bestOnTile(Scene& scene, GameObject* tile, const std::string& name) {
    LevelBests::Tile best;
    constexpr float kStar = 44;
    for (int i = 0; i < 3; ++i) {
        GameObject* star = panel(scene, tile, name + "Star" + std::to_string(i + 1), kTop,
                                 {(i - 1) * (kStar + 6), 14}, {kStar, kStar}, Color::rgb(1, 1, 1), 0);
        auto* img = star->getComponent<Image>();
        img->picture = Picture::named("star");
        img->preserveAspect = true;
        img->raycastTarget = false;
        best.stars[i] = img;
    }
    best.time =
        label(scene, tile, name + "Best", "", kBottom, {0, -14}, {kTile - 20, 42}, 34, Color::rgb(1, 1, 1));
    best.time->bold = true;
    return best;
}

Button* levelButton(Scene& scene, GameObject* grid, int level) {
    int row = (level - 1) / kColumns, col = (level - 1) % kColumns;
    Vec2 pos{(col - 2) * (kTile + kGap), (row - 1) * (kTile + kGap)};
    std::string name = "Level" + std::to_string(level);
    GameObject* tile = panel(scene, grid, name, kCenter, pos, {kTile, kTile}, tileColor(level), 40);
    auto* b = tile->addComponent<Button>();
    // The number sits on the tile itself, so the lock overlay, the tile's first and only child, draws over
    // it. The overlay is opaque, a dark veil with a hint of the tile's colour mixed in: one that let the tile
    // show through would let the number show through too.
    Label* number = tile->addComponent<Label>();
    number->text = std::to_string(level);
    number->fontSize = 104;
    number->bold = true;
    const Color c = tileColor(level), veil = Color::rgb(0.09f, 0.11f, 0.17f);
    GameObject* lock = panel(
        scene, tile, name + "Lock", kCenter, {0, 0}, {kTile, kTile},
        Color::rgb(veil.r * 0.95f + c.r * 0.05f, veil.g * 0.95f + c.g * 0.05f, veil.b * 0.95f + c.b * 0.05f),
        40);
    GameObject* padlock =
        panel(scene, lock, name + "Padlock", kCenter, {0, 0}, {110, 110}, Color::rgb(1, 1, 1), 0);
    padlock->getComponent<Image>()->picture = Picture::named("lock");
    padlock->getComponent<Image>()->preserveAspect = true;
    lock->setActive(false);
    // Said where the keyboard focus rests on a locked tile: a locked level looks the same for every reason.
    b->describe = [lock, level]() -> std::string {
        if (!lock->activeSelf()) return {};
        return "Level " + std::to_string(level) + " is locked: finish level " + std::to_string(level - 1) +
               " to open it";
    };
    return b;
}

}  // namespace

void buildLevelSelection(platform::Scene& scene) {
    GameObject* controller = scene.createObject("LevelSelection");
    auto* selection = controller->addComponent<LevelSelection>();
    auto* click = frontend::clickSound(controller);
    selection->LevelSelectSound = click;

    GameObject* root = canvas(scene, "Canvas");
    panel(scene, root, "Background", kCenter, {0, 0}, {1920, 1080}, pal::kBackdrop, 0)
        ->getComponent<platform::ui::RectTransform>()
        ->fill();
    // Below the banner strip at the top.
    label(scene, root, "Title", "SELECT LEVEL", kTop, {0, 125}, {1100, 100}, 72, pal::kTitle)->bold = true;
    // It also says why a level is locked where the keyboard or gamepad focus rests on one.
    label(scene, root, "Subtitle", "Finish a ride to open the next one", kTop, {0, 220}, {1400, 50}, 34,
          pal::kMuted)
        ->gameObject()
        .addComponent<platform::ui::FocusCaption>();

    GameObject* grid =
        node(scene, root, "Levels", kCenter, {0, 125}, {5 * kTile + 4 * kGap, 3 * kTile + 2 * kGap});
    auto* bests = controller->addComponent<LevelBests>();
    for (int level = 1; level <= 15; ++level) {
        Button* b = levelButton(scene, grid, level);
        b->addListener([selection, level] { selection->LevelSelected(level); });
        selection->Levels[level - 1] = b;
        bests->tiles[level - 1] = bestOnTile(scene, &b->gameObject(), "Level" + std::to_string(level));
    }

    controller->addComponent<LevelTileFocus>()->selection = selection;

    Button* back = button(scene, root, "BackBtn", "BACK", kTopLeft, {40, 40}, {220, 100}, pal::kNeutral, 44);
    back->gameObject().getComponent<Image>()->cornerRadius = 50;
    frontend::clicks(back, click);
    back->addListener([selection] { selection->BackBtn(); });

    // The offer: watch a video to open the next level. It blocks the grid while it is open.
    GameObject* offerCard = frontend::modal(scene, root, "WatchAd", {1000, 520}, "UNLOCK NEXT LEVEL");
    GameObject* watchAd = offerCard->parent()->parent();
    label(scene, offerCard, "WatchAdText", "Watch a short video to open this level now.", kCenter, {0, -20},
          {860, 120}, 40, pal::kText);
    Button* watch =
        frontend::cardButton(scene, offerCard, "Watch", "WATCH VIDEO", {-190, -80}, {460, 110}, pal::kReward);
    frontend::clicks(watch, click);
    watch->focusPriority = 1;
    watch->addListener([selection] { selection->ShowRewardedAd(); });
    frontend::closeButton(scene, offerCard, watchAd, {230, -80}, click, "NOT NOW");

    GameObject* noAds = frontend::messagePanel(
        scene, root, "NoAds", "NO VIDEO", "No video is available right now. Please try again later.", click);
    GameObject* noInternet = frontend::messagePanel(scene, root, "NoInternet", "NO INTERNET",
                                                    "Connect to the internet to watch a video.", click);

    GameObject* loadScreen = scene.createObject("LoadScreen", root);
    frontend::furnishLoadScreen(scene, loadScreen, kGameplay);
    loadScreen->setActive(false);

    selection->LoadScreen = loadScreen;
    selection->NoAds = noAds;
    selection->NoInternet = noInternet;
    selection->WatchAd = watchAd;
}

}  // namespace scenes
