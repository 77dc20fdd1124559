/*
 * Starts a background load of sceneToLoad, then decides whether the scene may switch by itself or
 * has to wait for loadAd. The shared handle loadingOperation links the parts: start creates it,
 * update shows its progress, and loadAd finally releases the switch.
 */
#include "frontend/LoadScreen.h"

#include <algorithm>

#include "ads/MobAdsNetwork.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

float LoadScreen::barFraction(float progress) {
    // A progress of 0.45 gives half a bar, and 0.9 or more gives a full one.
    return std::clamp(progress / 0.9f, 0.f, 1.f);
}

void LoadScreen::start() {
    loadingOperation = platform::SceneManager::loadSceneAsync(sceneToLoad);
    if (platform::isOnline(platform::services().device->reachability())) {
        if (platform::SceneManager::activeSceneIndex() == sceneToLoad) {
            loadingImage->setActive(true);
            videoAd->setActive(false);
        } else {
            // The switch is held before the sequence starts; otherwise a quick load could change
            // the scene while the advertisement picture is still due.
            loadingOperation->allowSceneActivation = false;
            loadingImage->setActive(false);
            videoAd->setActive(true);
            startSequence(loadAd());
        }
    } else {
        loadingImage->setActive(true);
        loadingOperation->allowSceneActivation = true;
    }
}

void LoadScreen::update() {
    if (!loadingOperation) return;
    float f = barFraction(loadingOperation->progress());
    Slider->setValue(f);
    setFill(loadingImage, f);
    // Both pictures are filled whichever is showing, so the bar does not jump when loadAd swaps
    // them.
    setFill(videoAd, f);
}

void LoadScreen::setFill(platform::GameObject* picture, float fraction) {
    if (auto* img = picture->getComponent<platform::ui::Image>()) img->fillAmount = fraction;
}

platform::Sequence LoadScreen::loadAd() {
    co_await platform::seconds(2);
    // Without an ad manager (a run started straight into a mission) there is simply no advertisement.
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
    co_await platform::seconds(3);
    // This releases the hold set in start; without it the loaded scene would go on waiting.
    loadingOperation->allowSceneActivation = true;
    loadingImage->setActive(true);
    videoAd->setActive(false);
}
