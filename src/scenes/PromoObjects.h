// The cross-promotion content of a scene: the promo service object (which outlives the scene) with its own
// canvas, more-games panel and icon places, plus the more-games button and one free-standing icon slot on the
// scene's canvas.
//
// Names (scripts and tests address them): "ServerIconAD" (the service), "AdsPanel",
// "IconPlace0".."IconPlace3" (slots for promo indices 0..3), "CloseAdsPanel" (calls CancelMoreGames),
// "MoreGamesClicked" (the button on the scene's canvas), "PromoSlot" (a slot for promo index 0 beside it).
//
// Settings: "promo.url" is the catalogue's address; "promo.store" the store's web address (read on a press).
#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class ServerIconAD;

namespace scenes {

inline constexpr const char* kPromoUrlKey = "promo.url";
inline constexpr const char* kDefaultPromoUrl = "http://127.0.0.1:8642/catalogue.json";
inline constexpr int kPromoPlaces = 4;

// The service object alone (its canvas, panel and places), for a scene without a more-games button.
ServerIconAD* addPromoService(platform::Scene& scene);
// The service, plus the more-games button and a slot on `canvas`.
void addPromo(platform::Scene& scene, platform::GameObject* canvas);

}  // namespace scenes
