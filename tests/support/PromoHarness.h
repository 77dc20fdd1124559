// PromoGame: a headless engine whose scene 0 is a canvas with the promo content (service, panel, more-games
// button, slots) plus a free-standing slot "Slot2" for promo index 2; scenes 1 and 2 are empty canvases.
// The catalogue address and the HTTP client are the test's; the device is the recording one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Image.h"
#include "promo/ServerIconAD.h"
#include "promo/TSIconAds.h"
#include "scenes/PromoObjects.h"
#include "scenes/UiBuilder.h"

namespace promotest {

using namespace platform;

inline void menuWithPromo(Scene& scene) {
    GameObject* canvas = scenes::ui::canvas(scene, "Canvas");
    scenes::addPromo(scene, canvas);
    GameObject* slot =
        scenes::ui::node(scene, canvas, "Slot2", scenes::ui::kBottomRight, {-20, -20}, {100, 100});
    slot->addComponent<ui::Image>();
    slot->addComponent<ui::Button>();
    slot->addComponent<TSIconAds>()->indexOfAd = 2;
}

inline void plainScene(Scene& scene) {
    scenes::ui::canvas(scene, "Canvas");
}

struct PromoGame {
    log::Capture logs;
    Engine engine;
    RecordingDevice* device = nullptr;

    PromoGame(std::unique_ptr<HttpClient> http, const std::string& catalogueUrl) {
        ServerIconAD::resetProcessState();
        settings::clear();
        settings::set(scenes::kPromoUrlKey, catalogueUrl);
        engine.services().http = std::move(http);
        device = static_cast<RecordingDevice*>(engine.services().device.get());
        engine.setBuildList({menuWithPromo, plainScene, plainScene});
    }
    ~PromoGame() {
        ServerIconAD::resetProcessState();
        settings::clear();
    }

    void start() { engine.loadFirstScene(0); }
    ServerIconAD* service() const { return ServerIconAD::serverAdInstance.get(); }

    // Any live object with this name, active or not.
    GameObject* object(const std::string& name) const {
        for (GameObject* o : engine.allObjects())
            if (o->name == name && !o->destroyed()) return o;
        return nullptr;
    }
    bool shown(const std::string& name) const {
        GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    // A slot shows its icon: image and button on, the picture set.
    bool iconShown(const std::string& slot) const {
        GameObject* o = object(slot);
        if (!o) return false;
        auto* image = o->getComponent<ui::Image>();
        auto* button = o->getComponent<ui::Button>();
        return image->enabled() && button->enabled() && image->picture &&
               o->getComponent<TSIconAds>()->showingAd;
    }
    // A further slot for promo index `index`, "Slot<index>" on scene 0's canvas; it first acts next frame.
    TSIconAds* addSlot(int index) {
        GameObject* slot =
            scenes::ui::node(*engine.activeScene(), object("Canvas"), "Slot" + std::to_string(index),
                             scenes::ui::kBottomLeft, {20, -20}, {100, 100});
        slot->addComponent<ui::Image>();
        slot->addComponent<ui::Button>();
        auto* component = slot->addComponent<TSIconAds>();
        component->indexOfAd = index;
        return component;
    }
    // The log lines from the first line equal to `first` on (empty if there is none).
    std::vector<std::string> linesFrom(const std::string& first) const {
        std::vector<std::string> all = logs.lines();
        auto it = std::find(all.begin(), all.end(), first);
        return std::vector<std::string>(it, all.end());
    }
};

// A catalogue record as the server writes it.
inline std::string record(int id, const std::string& bundle, bool active, const std::string& imageLink) {
    return "{\"id\":" + std::to_string(id) + ",\"bundle_id\":\"" + bundle + "\",\"image_url\":\"unused\"," +
           "\"active\":" + (active ? "true" : "false") + ",\"image_link\":\"" + imageLink +
           "\",\"hit_link\":\"unused\"}";
}

inline ui::Pixels icon(int w, int h, std::uint8_t shade) {
    ui::Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<size_t>(w) * h * 4, shade);
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

}  // namespace promotest
