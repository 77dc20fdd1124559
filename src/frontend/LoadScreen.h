// LoadScreen: a full-screen loading panel, inactive in its scene until a button handler shows it. Showing it
// loads sceneToLoad in the background. Online and on the way to another scene it first shows the
// advertisement picture, asks for an interstitial 2 s in and holds the switch until 5 s have passed;
// reloading the running scene, or loading offline, switches as soon as the scene is ready.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

namespace platform::ui {
class Slider;
}

class LoadScreen : public platform::Component {
public:
    int sceneToLoad = 0;  // build index
    platform::ui::Slider* Slider = nullptr;
    platform::GameObject* loadingImage = nullptr;  // carries an Image filled to the progress
    platform::GameObject* videoAd = nullptr;       // carries an Image filled to the progress

    void start() override;
    void update() override;

    // The running load, or nullptr before the screen started.
    const platform::AsyncOperation* operation() const { return loadingOperation.get(); }

    // Progress shown on the bar for a load progress: full once the scene is loaded and waiting.
    static float barFraction(float progress);

private:
    platform::Sequence loadAd();
    void setFill(platform::GameObject* picture, float fraction);

    std::shared_ptr<platform::AsyncOperation> loadingOperation;
};
