/*
 * Polls the promo service until this slot's icon is ready, then shows it and turns on the button.
 * start asks for the download and begins the wait; each round of the wait either finishes or
 * starts the next one. The record is looked up by index on each use, so a press also goes through
 * the service.
 */
#include "promo/TSIconAds.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/ServerIconAD.h"

using namespace platform;

IconAd* TSIconAds::record() const {
    ServerIconAD* service = ServerIconAD::serverAdInstance.get();
    // One null result covers no service, a negative index and an index past the end, which
    // includes the time before the catalogue is processed.
    if (!service || indexOfAd < 0 || indexOfAd >= static_cast<std::int32_t>(service->fetchedAds.size()))
        return nullptr;
    return service->fetchedAds[static_cast<size_t>(indexOfAd)].get();
}

void TSIconAds::awake() {
    if (auto* image = getComponent<ui::Image>()) image->setEnabled(false);
    if (auto* button = getComponent<ui::Button>()) button->setEnabled(false);
}

void TSIconAds::start() {
    // The service downloads only the icons some place or slot can show: this one's index is one of them.
    if (ServerIconAD* service = ServerIconAD::serverAdInstance.get()) service->requestIcon(indexOfAd);
    startSequence(WaitForAdsToBeFetched());
}

Sequence TSIconAds::WaitForAdsToBeFetched() {
    ServerIconAD* service = ServerIconAD::serverAdInstance.get();
    co_await seconds(service ? static_cast<double>(service->waitTime) : kPollWithoutService);

    // Looked up again because the service may have appeared or been destroyed during the wait, so
    // the earlier pointer can't be reused.
    service = ServerIconAD::serverAdInstance.get();
    if (service && service->adsFetched) {
        IconAd* ad = record();
        if (!ad) co_return;  // the catalogue has no record here (a negative index included): stay hidden
        if (!ad->active) co_return;
        if (ad->ready) {
            ShowAdIcon();
            co_return;
        }
        // Repeating this each round is harmless: the service queues an icon only once per record.
        service->requestIcon(indexOfAd);  // for a slot that started before any service existed
    }
    startSequence(WaitForAdsToBeFetched());
}

void TSIconAds::ShowAdIcon() {
    IconAd* ad = record();
    if (!ad || !ad->ready) {
        startSequence(WaitForAdsToBeFetched());
        return;
    }
    auto* image = getComponent<ui::Image>();
    auto* button = getComponent<ui::Button>();
    // The picture is set while the image is still disabled, so the slot never appears without its
    // icon.
    if (image) image->picture = ad->spriteRunTime;
    showingAd = true;
    if (button) button->addListener([this] { onclick(); });
    if (image) image->setEnabled(true);
    if (button) button->setEnabled(true);
    if (ServerIconAD* service = ServerIconAD::serverAdInstance.get())
        service->attachedObjects.push_back(&gameObject());
}

void TSIconAds::onclick() {
    if (!showingAd) return;
    if (IconAd* ad = record()) ad->CallIcon();
}
