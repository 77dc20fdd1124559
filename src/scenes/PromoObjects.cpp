#include "scenes/PromoObjects.h"

#include <string>

#include "platform/Settings.h"
#include "promo/ServerIconAD.h"
#include "promo/TSIconAds.h"
#include "scenes/FrontEndWidgets.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using namespace ui;
namespace pal = frontend::palette;

// An icon slot: an image showing the icon and a button, both switched off by the slot until the icon is in.
TSIconAds* iconSlot(Scene& scene, GameObject* parent, const std::string& name, int index, Vec2 anchor,
                    Vec2 position, float side) {
    GameObject* o = node(scene, parent, name, anchor, position, {side, side});
    auto* image = o->addComponent<platform::ui::Image>();
    image->preserveAspect = true;
    image->cornerRadius = side / 8;
    o->addComponent<platform::ui::Button>();
    auto* slot = o->addComponent<TSIconAds>();
    slot->indexOfAd = index;
    return slot;
}

}  // namespace

ServerIconAD* addPromoService(platform::Scene& scene) {
    // The service carries its own canvas so that the panel and its places survive with it; its own picture
    // (ShowAdIcon(int)) stays off until something shows one.
    GameObject* serviceObject = ui::canvas(scene, "ServerIconAD", 20);
    auto* ownPicture = serviceObject->addComponent<platform::ui::Image>();
    ownPicture->raycastTarget = false;
    ownPicture->preserveAspect = true;
    ownPicture->setEnabled(false);
    auto* service = serviceObject->addComponent<ServerIconAD>();
    service->fetchURL = platform::settings::getString(kPromoUrlKey, kDefaultPromoUrl);

    GameObject* card = frontend::modal(scene, serviceObject, "AdsPanel", {1240, 600}, "MORE GAMES");
    GameObject* adsPanel = card->parent()->parent();
    label(scene, card, "AdsPanelText", "More rides from the people who made Pillion", kTop, {0, 120},
          {1100, 60}, 34, pal::kMuted);
    for (int k = 0; k < kPromoPlaces; ++k) {
        TSIconAds* slot =
            iconSlot(scene, card, "IconPlace" + std::to_string(k), k, kCenter, {-405.f + 270.f * k, 0}, 220);
        service->iconsPlacements.push_back(&slot->gameObject());
    }
    auto* close =
        frontend::cardButton(scene, card, "CloseAdsPanel", "CLOSE", {0, -60}, {300, 100}, pal::kNeutral);
    close->addListener([service] { service->CancelMoreGames(); });
    frontend::backClosable(adsPanel)->closeWith(close);
    service->AdsPanel = adsPanel;
    return service;
}

void addPromo(platform::Scene& scene, platform::GameObject* canvas) {
    ServerIconAD* service = addPromoService(scene);

    // On the scene's canvas: the button that opens the panel, and one slot showing the first promoted app.
    // The button talks to whichever service survives, not to this scene's newcomer (destroyed at once when a
    // service already exists).
    auto* more = button(scene, canvas, "MoreGamesClicked", "MORE GAMES", kTopLeft, {40, 40}, {320, 100},
                        pal::kSecondary, 40);
    more->gameObject().getComponent<platform::ui::Image>()->cornerRadius = 50;
    more->addListener([] {
        if (ServerIconAD* s = ServerIconAD::serverAdInstance.get()) s->MoreGamesClicked();
    });
    service->moreGamesButton = &more->gameObject();
    iconSlot(scene, canvas, "PromoSlot", 0, kTopLeft, {145, 165}, 110);
}

}  // namespace scenes
