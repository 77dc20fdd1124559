// Scene 2, the gameplay city: the city and the motorbike, the two cameras, the gameplay music, traffic horns
// and city ambience, the HUD (timer, controls, minimap, destination hint, fade overlay), the in-game panels
// as plain objects named after the component fields that refer to them (the front end furnishes them with
// their buttons), the fifteen missions with the scene controller and the countdown, and the street traffic
// and pedestrians.
//
// Naming: panels and HUD objects carry their field names ("DestPanel" with "Text", "LevelFailed",
// "LevelCompl", "PauseScreen", "WatchAd", "NoAds", "NoInternet", "RatePanel", "MenuLoadScreen",
// "RestartLoadScreen", "Controlls", "MiniMap"); task targets are "L<N>Task<k>", walking figures "L<N>Anim<i>"
// or "L<N>Boy1".
#include "mission/CutCamera.h"
#include "mission/MissionClock.h"
#include "mission/ShowDest.h"
#include "mission/Timer.h"
#include "mission/levelManager.h"
#include "mission/wayPointArrow.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/SafeArea.h"
#include "scenes/MotorbikeObject.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "scenes/city/City.h"
#include "scenes/city/MissionStops.h"
#include "scenes/gameplay/ChaseCamera.h"
#include "scenes/gameplay/GameplayPanels.h"
#include "scenes/gameplay/GuideModels.h"
#include "scenes/gameplay/HudLayout.h"
#include "scenes/gameplay/Missions.h"
#include "scenes/gameplay/RouteGuide.h"
#include "scenes/gameplay/Speedometer.h"
#include "scenes/gameplay/StreetLife.h"
#include "scenes/gameplay/WayPointArrowModel.h"

namespace scenes {

namespace {

using namespace ui;

// What the keys do, for a rider on a keyboard.
constexpr const char* kDriveHint =
    "Arrows/WASD: ride  |  Space: hand brake  |  R: back on the road  |  P: pause";
using platform::AudioSource;

AudioSource* loopingSound(GameObject* object, const char* clip) {
    auto* s = object->addComponent<AudioSource>();
    s->clip = platform::AudioClip::load(clip);
    s->loop = true;
    s->playOnAwake = true;
    return s;
}

// The arrow over the motorbike that points at the active task target: the object wayPointArrow turns, and
// below it the model, leant toward the camera, with its distance label on the HUD.
void addWayPointArrow(Scene& scene, GameObject* bike, GameObject* hud) {
    GameObject* arrow = scene.createObject("WayPointArrow", bike);
    arrow->transform().localPosition = {0, 2.55f, 0.3f};
    arrow->addComponent<wayPointArrow>();
    GameObject* model = scene.createObject("ArrowModel", arrow);
    model->transform().localScale = platform::Vec3(0.95f);
    auto* r = model->addComponent<platform::MeshRenderer>();
    r->mesh = gameplay::wayPointArrowMesh();
    r->unlit = true;
    auto* look = model->addComponent<gameplay::WayPointArrowModel>();
    look->targetTag = "Destination";
    GameObject* box =
        panel(scene, hud, "ArrowDistance", kTopLeft, {0, 0}, {170, 64}, Color::rgb(0, 0, 0, 0.5f), 18);
    box->getComponent<platform::ui::Image>()->raycastTarget = false;
    look->distanceBox = box->getComponent<platform::ui::RectTransform>();
    look->distanceText = label(scene, box, "ArrowDistanceText", "", kCenter, {0, 0}, {170, 64}, 40);
    look->distanceText->bold = true;
}

// The route to the active target: on the minimap and as chevrons on the road ahead.
void addRouteGuide(Scene& scene, GameObject* bike) {
    GameObject* ribbon = scene.createObject("RouteRibbon");
    auto* r = ribbon->addComponent<platform::MeshRenderer>();
    r->unlit = true;
    r->transparent = true;  // the chevrons fade out ahead and near the target
    auto* guide = ribbon->addComponent<gameplay::RouteGuide>();
    guide->rider = bike;
    guide->targetTag = "Destination";
    guide->ribbon = r;
}

// An inactive full-screen panel for the front end to furnish.
GameObject* panelSlot(Scene& scene, GameObject* root, const std::string& name) {
    GameObject* o = fill(scene, root, name);
    o->setActive(false);
    return o;
}

}  // namespace

void buildGameplay(platform::Scene& scene) {
    platform::Minimap::setTargetTag(kTargetTag);
    // A clear afternoon, the sun a third of the way up the sky (seen from the cut-scene cameras' low orbits),
    // the horizon's haze the colour the fog fades to, so that the far city melts into the sky.
    platform::SceneLighting& light = scene.lighting;
    light.skyDome = true;
    light.sunDirection = glm::normalize(platform::Vec3(0.55f, -0.62f, -0.72f));
    light.ambient = platform::Color::rgb(0.47f, 0.50f, 0.56f);
    light.fogColor = platform::Color::rgb(0.75f, 0.81f, 0.89f);
    light.skyZenith = platform::Color::rgb(0.25f, 0.46f, 0.82f);
    city::build(scene);
    GameObject* bike = buildMotorbike(scene);
    addRouteGuide(scene, bike);

    GameObject* mainCamera = scene.createObject("MainCamera");
    auto* mainCam = mainCamera->addComponent<platform::Camera>();
    mainCam->fieldOfView = 60;
    mainCamera->addComponent<gameplay::ChaseCamera>()->target = &bike->transform();

    // Above the main camera while shown; it orbits the motorbike where it stands when a cut-scene begins.
    GameObject* cutSceneCamera = scene.createObject("CutSceneCamera");
    auto* cutCam = cutSceneCamera->addComponent<platform::Camera>();
    cutCam->depth = 1;
    cutSceneCamera->addComponent<CutCamera>()->target = &bike->transform();
    // Mission 1's first pick-up shows this camera without placing it: wait up the street from that bus stop,
    // so the cut-scene opens on the stop instead of wherever the origin is.
    const city::BikePose& wait = city::kWaitingCutSceneCamera;
    cutSceneCamera->transform().setPositionAndRotation({wait.x, wait.y, wait.z},
                                                       platform::yawDegrees(wait.yaw));
    cutSceneCamera->setActive(false);

    GameObject* music = scene.createObject("GamePlayBGM");
    AudioSource* musicSource = loopingSound(music, "gameplay_music");
    GameObject* horns = scene.createObject("TrafficHorns");
    AudioSource* hornSource = loopingSound(horns, "traffic_horns");
    // The street around the rider: a sound effect, so it goes with the sound setting, not the music's.
    loopingSound(scene.createObject("CityAmbience"), "city_ambience")->volume = 0.7f;

    // --- HUD ----------------------------------------------------------------------------------------------
    // Everything the rider reads while riding sits in the safe area below (or above) the banner's strip.
    GameObject* root = canvas(scene, "Canvas");
    GameObject* hud = fill(scene, root, "Hud");
    hud->addComponent<platform::ui::SafeArea>();
    GameObject* controlls = fill(scene, hud, "Controlls");
    label(scene, controlls, "DriveHint", kDriveHint, kBottom, {0, -40}, {1200, 50}, 30,
          Color::rgb(1, 1, 1, 0.8f));
    // Placed by its bottom-left corner, 30 in from the corner of the screen.
    GameObject* miniMap = panel(scene, hud, "MiniMap", kBottomLeft, {30, -30}, {340, 340},
                                Color::rgb(0.08f, 0.1f, 0.14f, 0.75f), 24);
    miniMap->getComponent<platform::ui::Image>()->raycastTarget = false;
    GameObject* timerBox =
        panel(scene, hud, "TimerBox", kTop, {0, 20}, {260, 90}, Color::rgb(0, 0, 0, 0.55f), 20);
    timerBox->getComponent<platform::ui::Image>()->raycastTarget = false;
    platform::ui::Label* timeText =
        label(scene, timerBox, "timeText", "00:00", kCenter, {0, 0}, {260, 90}, 56);
    timeText->bold = true;
    hud->addComponent<gameplay::HudLayout>()->timerBox =
        timerBox->getComponent<platform::ui::RectTransform>();
    platform::ui::Label* hint = label(scene, hud, "DestHint", "Follow the arrow to the column of light", kTop,
                                      {0, 150}, {860, 56}, 40, Color::rgb(1.0f, 0.86f, 0.3f));
    hint->gameObject().addComponent<ShowDest>();
    gameplay::addSpeedometer(scene, controlls, bike);
    addWayPointArrow(scene, bike, controlls);

    // --- panels (furnished by the front end) ---------------------------------------------------------
    GameObject* destPanel = panelSlot(scene, root, "DestPanel");
    platform::ui::Label* briefing = label(scene, destPanel, "Text", "", kCenter, {0, -60}, {1100, 220}, 44);
    GameObject* levelFailed = panelSlot(scene, root, "LevelFailed");
    GameObject* levelCompl = panelSlot(scene, root, "LevelCompl");
    for (const char* name : {"PauseScreen", "WatchAd", "NoAds", "NoInternet", "RatePanel", "MenuLoadScreen",
                             "RestartLoadScreen"})
        panelSlot(scene, root, name);

    // The fade overlay draws over the HUD and lets presses through.
    GameObject* fadeObject = fill(scene, root, "FadeImage");
    auto* fade = fadeObject->addComponent<platform::ui::Image>();
    fade->color = Color::rgb(0, 0, 0, 1);
    fade->raycastTarget = false;
    fadeObject->setActive(false);

    // --- missions, controller, countdown -------------------------------------------------------------
    gameplay::MissionRefs refs;
    refs.motorBike = bike;
    refs.mainCamera = mainCamera;
    refs.cutSceneCamera = cutSceneCamera;
    refs.controlls = controlls;
    refs.miniMap = miniMap;
    refs.levelCompl = levelCompl;
    refs.fade = fade;
    refs.clock = scene.createObject("MissionClock")->addComponent<MissionClock>();
    std::vector<GameObject*> levels = gameplay::buildMissions(scene, refs);

    GameObject* manager = scene.createObject("LevelManager");
    auto* lm = manager->addComponent<levelManager>();
    lm->levels = levels;
    lm->DestPanel = destPanel;
    lm->Text = briefing;
    lm->Music = musicSource;
    lm->TrafficHorns = hornSource;

    GameObject* timerObject = scene.createObject("Timer");
    auto* timer = timerObject->addComponent<Timer>();
    timer->timeText = timeText;
    timer->levelFailed = levelFailed;
    timer->MotorBike = bike;
    timer->GamePlayBGM = music;
    timer->timerBeep = timerObject->addComponent<AudioSource>();
    timer->timerBeep->clip = platform::AudioClip::load("beep");

    gameplay::addStreetLife(scene, bike, hornSource);

    buildGameplayPanels(scene);
}

}  // namespace scenes
