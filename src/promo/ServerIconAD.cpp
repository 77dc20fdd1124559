#include "promo/ServerIconAD.h"

#include <algorithm>

#include "frontend/SceneIndex.h"
#include "platform/Engine.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "promo/PromoCatalogue.h"

using namespace platform;

Weak<ServerIconAD> ServerIconAD::serverAdInstance;

void ServerIconAD::resetProcessState() {
    serverAdInstance.reset();
}

void ServerIconAD::awake() {
    if (ServerIconAD* survivor = serverAdInstance.get(); survivor && survivor != this) {
        // The survivor's button belonged to a scene that is gone: this scene's button takes its place, so the
        // panel operations hide and show the button the player sees.
        if (!survivor->moreGamesButton) survivor->moreGamesButton = moreGamesButton;
        destroyImmediate(&gameObject());
        return;
    }
    serverAdInstance = this;
    dontDestroyOnLoad(&gameObject());
    for (auto& place : iconsPlacements)
        if (GameObject* p = place.get()) p->setActive(false);
    startSequence(GetRequest(fetchURL));
}

void ServerIconAD::onDestroy() {
    if (serverAdInstance.get() == this) serverAdInstance.reset();
}

void ServerIconAD::update() {
    // The scene's own back-key handling goes first (platform/BackKey.h): this shortcut only takes a press
    // that no panel and no scene handler used.
    if (Input::backUnhandled() && Time::realtimeSinceStartup() - lastEscape > 1.0) {
        lastEscape = static_cast<float>(Time::realtimeSinceStartup());
        SwitchScene();
    }
}

void ServerIconAD::growWait() {
    if (waitTime < kLongestWait) waitTime += 1;
}

Sequence ServerIconAD::GetRequest(std::string uri) {
    if (!isOnline(services().device->reachability())) {
        co_await seconds(waitTime);
        growWait();
        startSequence(GetRequest(uri));
        co_return;
    }

    HttpRequestRef request = services().http->getText(uri, {kCatalogueBytes, 0});
    co_await finished(request);
    const HttpResponse& response = request->response();
    log::info(std::to_string(response.responseCode));

    if (response.isNetworkError || response.responseCode != 200) {
        log::info("webRequest.isNetworkError");
        // An answer such as 204 is no error to the client; the line still says what came.
        log::info(response.error.empty() ? "HTTP " + std::to_string(response.responseCode) : response.error);
        // A failing server gets the same growing pause as an offline device, not a retry in the next frame.
        co_await seconds(waitTime);
        growWait();
        startSequence(GetRequest(uri));
        co_return;
    }

    if (!process(response.text)) co_return;
    startDownloads();
    adsFetched = true;

    size_t shown = std::min(fetchedAds.size(), iconsPlacements.size());
    for (size_t k = 0; k < shown; ++k)
        if (GameObject* place = iconsPlacements[k].get()) place->setActive(true);
    if (fetchedAds.empty())
        if (GameObject* panel = AdsPanel.get()) panel->setActive(false);
}

bool ServerIconAD::process(const std::string& body) {
    // Once, and cut: a catalogue may fill its 1 MB cap, and the log is no place for it.
    log::info(log::shortened(body, kLoggedBodyBytes));
    const std::string self = services().device->applicationIdentifier();
    PromoCatalogue::Reading reading = PromoCatalogue::read(
        body, [&](const IconAd& ad) { return ad.active && ad.bundle_id != self; }, kKeptRecords);
    if (!reading.failure.empty()) {
        // Nothing is kept, filtered or shown, and the catalogue is not fetched again.
        log::error("ServerIconAD: the catalogue is not usable: " + reading.failure);
        return false;
    }
    log::info(std::to_string(reading.records));
    for (const std::string& line : reading.skipped) log::info("ServerIconAD: skipped catalogue " + line);
    if (reading.skippedCount > reading.skipped.size())
        log::info("ServerIconAD: skipped " + std::to_string(reading.skippedCount - reading.skipped.size()) +
                  " more catalogue records");
    if (reading.full)
        log::info("ServerIconAD: keeping the first " + std::to_string(kKeptRecords) +
                  " records to show; the rest of the catalogue is not read");
    for (IconAd& ad : reading.kept) fetchedAds.push_back(std::make_shared<IconAd>(std::move(ad)));

    // The icons that can be shown now: the panel's places, and those of the slots that asked already.
    for (size_t k = 0; k < std::min(fetchedAds.size(), iconsPlacements.size()); ++k)
        wantedIcons.insert(static_cast<std::int32_t>(k));
    for (std::int32_t k : wantedIcons) queueIcon(k);
    wantedIcons.clear();
    return true;
}

void ServerIconAD::requestIcon(std::int32_t index) {
    if (!adsFetched) {
        wantedIcons.insert(index);
        return;
    }
    queueIcon(index);
    startDownloads();
}

void ServerIconAD::queueIcon(std::int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= fetchedAds.size()) return;
    IconAd& ad = *fetchedAds[static_cast<size_t>(index)];
    if (ad.iconRequested) return;
    ad.iconRequested = true;
    iconQueue.push_back(static_cast<size_t>(index));
}

void ServerIconAD::startDownloads() {
    while (downloadsRunning < kDownloadsAtOnce && !iconQueue.empty()) {
        size_t k = iconQueue.front();
        iconQueue.pop_front();
        ++downloadsRunning;
        log::info("fetched " + std::to_string(k));
        startSequence(GetTextureForAds(fetchedAds[k]));
    }
}

Sequence ServerIconAD::GetTextureForAds(std::shared_ptr<IconAd> ad) {
    HttpRequestRef request = services().http->getImage(ad->image_link, {kIconBytes, kIconSide, kIconFitSide});
    co_await finished(request);
    --downloadsRunning;
    startDownloads();
    const HttpResponse& response = request->response();
    if (response.isNetworkError || response.isHttpError || !response.texture) {
        log::info("www.isNetworkError || www.isHttpError");
        log::info(response.error);
        co_return;
    }
    auto texture = std::make_shared<ui::Pixels>();
    texture->width = response.texture->width;
    texture->height = response.texture->height;
    texture->rgba = response.texture->rgba;
    ad->myTexture = texture;

    auto sprite = std::make_shared<ui::Picture>();
    sprite->name = ad->bundle_id;
    sprite->pixels = texture;
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
    ad->spriteRunTime = sprite;
    ad->ready = true;
}

void ServerIconAD::MoreGamesClicked() {
    if (!fetchedAds.empty()) {
        if (GameObject* panel = AdsPanel.get()) panel->setActive(true);
        if (GameObject* button = moreGamesButton.get()) button->setActive(false);
    } else if (GameObject* panel = AdsPanel.get()) {
        panel->setActive(false);
    }
}

void ServerIconAD::CancelMoreGames() {
    if (GameObject* panel = AdsPanel.get()) panel->setActive(false);
    if (GameObject* button = moreGamesButton.get()) button->setActive(true);
}

void ServerIconAD::ShowAdsPanel() {
    if (GameObject* panel = AdsPanel.get()) panel->setActive(true);
}

void ServerIconAD::HideAdsPanel() {
    if (GameObject* panel = AdsPanel.get()) panel->setActive(false);
}

void ServerIconAD::ShowAdIcon(int index) {
    if (index < 0 || index >= static_cast<int>(fetchedAds.size())) return;
    const IconAd& ad = *fetchedAds[static_cast<size_t>(index)];
    if (!ad.ready) return;
    auto* image = getComponent<ui::Image>();
    if (!image) return;
    image->picture = ad.spriteRunTime;
    image->setEnabled(true);

    // The click area follows the picture: the old box goes first, then a new one of the picture's size.
    GameObject& self = gameObject();
    if (GameObject* old = self.findChild(kClickBoxName)) destroyImmediate(old);
    GameObject* box = self.scene().createObject(kClickBoxName, &self);
    auto* rect = box->addComponent<ui::RectTransform>();
    rect->place({0.5f, 0.5f}, {0, 0},
                {static_cast<float>(ad.myTexture->width), static_cast<float>(ad.myTexture->height)});
    auto* area = box->addComponent<ui::Image>();
    area->color = Color::rgb(0, 0, 0, 0);
}

void ServerIconAD::SwitchScene() {
    // The next scene must not start with a stopped clock (left from a pause): its scaled waits would stand.
    Time::setTimeScale(1);
    SceneManager::loadScene(SceneManager::activeSceneIndex() == scenes::kMainMenu ? scenes::kLevelSelection
                                                                                  : scenes::kMainMenu);
}
