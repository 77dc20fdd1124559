// ServerIconAD: the cross-promotion service. One instance lives for the whole process: the first scene that
// holds one creates it and it survives every scene change; a later newcomer is destroyed at once. It fetches
// the promo catalogue once, keeps the first active records that are not this game, downloads the icons that
// can be shown, drives the more-games panel and, in every scene, switches between the main menu and the level
// selection on a back-key press that the scene itself left unused. The icon slots (TSIconAds) poll it.
//
// Fetch retries: offline, and also after a failed answer (no connection, or a status other than 200), the
// next attempt comes after `waitTime` seconds of game time, which grows 1, 2 ... 10 s and then stays at 10.
//
// Bounds, whatever the server sends: the catalogue is read as one JSON array and only up to its
// kKeptRecords-th kept record; an icon is downloaded only for a record that has a place in the panel or a
// slot asking for it (requestIcon), once, at most kDownloadsAtOnce at a time, and decoded off the main
// thread by the HTTP client; the body is logged once, cut to kLoggedBodyBytes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Sequence.h"
#include "platform/Weak.h"
#include "promo/IconAd.h"

class ServerIconAD : public platform::Component {
public:
    // Caps on what the server may send: the catalogue text, one icon file; icons are at most 1024 x 1024.
    static constexpr std::size_t kCatalogueBytes = 1u << 20;
    static constexpr std::size_t kIconBytes = 4u << 20;
    static constexpr int kIconSide = 1024;
    // Icons are shown at most about 220 px high; larger ones are kept at a half, a third ... of their size.
    static constexpr int kIconFitSide = 512;
    static constexpr std::int32_t kLongestWait = 10;
    static constexpr std::size_t kKeptRecords = 64;
    static constexpr int kDownloadsAtOnce = 4;
    static constexpr std::size_t kLoggedBodyBytes = 2048;
    static constexpr const char* kClickBoxName = "ClickBox";

    std::string fetchURL;                             // the catalogue's address (scene setting)
    std::vector<std::shared_ptr<IconAd>> fetchedAds;  // kept records in catalogue order; index = promo index
    bool adsFetched = false;                          // the catalogue arrived and was processed
    std::int32_t waitTime = 1;  // seconds before the next fetch attempt; slots poll at it
    // Scene content. Handles, not pointers: the service outlives the scene that gave them to it.
    platform::Weak<platform::GameObject> AdsPanel;
    std::vector<platform::Weak<platform::GameObject>> iconsPlacements;  // element k shows promo index k
    std::vector<platform::Weak<platform::GameObject>>
        attachedObjects;  // slots showing an icon; nothing reads it
    platform::Weak<platform::GameObject> moreGamesButton;
    float lastEscape = 0;  // real time of the last accepted back-key press

    // The single service; reads empty before the first one and once it is gone (an engine torn down).
    static platform::Weak<ServerIconAD> serverAdInstance;

    // Button handlers.
    void MoreGamesClicked();
    void CancelMoreGames();
    void ShowAdsPanel();
    void HideAdsPanel();
    // Shows record `index`'s icon as the service object's own picture, with a click area (that does nothing)
    // rebuilt to the picture's size. Nothing in the game calls it.
    void ShowAdIcon(int index);
    // Main menu -> level selection; any other scene -> main menu. The time scale is set back to 1 first.
    void SwitchScene();
    // Asks for record `index`'s icon, for a slot that shows that index: it is downloaded once the catalogue
    // is in, unless it already was (or failed). The panel's places are asked for by the service itself.
    void requestIcon(std::int32_t index);

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Tests: forget the instance between engines.
    static void resetProcessState();

private:
    platform::Sequence GetRequest(std::string uri);
    platform::Sequence GetTextureForAds(std::shared_ptr<IconAd> ad);
    void growWait();
    // Takes the records of a 200 answer; false when the body is no catalogue (nothing is kept then).
    bool process(const std::string& body);
    // Queues record `index`'s icon unless there is no such record or it was queued before.
    void queueIcon(std::int32_t index);
    // Starts queued icon downloads while fewer than kDownloadsAtOnce run.
    void startDownloads();

    std::set<std::int32_t> wantedIcons;  // indices slots asked for before the catalogue came
    std::deque<size_t> iconQueue;        // promo indices whose download waits for a free place
    int downloadsRunning = 0;
};
