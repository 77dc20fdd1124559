/*
 * Chooses between the privacy panel and the menu from the stored acceptance, and keeps the three
 * settings in step across the store, the button pictures and the audio or vibration they control.
 * Both start and PrivAccepted lead to the same two steps, starting the ads and asking for the
 * banner a second later, so neither happens before acceptance. SetSettings brings the stored
 * values into the scene, and changeSettings flips one and writes it back. The static launch steps
 * use no scene object, which lets them run without a menu.
 */
#include "frontend/MenuButtons.h"

#include "ads/MobAdsNetwork.h"
#include "analytics/Analytics.h"
#include "frontend/BGMLoop.h"
#include "frontend/PrefKeys.h"
#include "frontend/SceneIndex.h"
#include "platform/AudioSource.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"

namespace {
constexpr int kPolicyAccepted = 2;

platform::PreferenceStore& prefs() {
    return *platform::services().prefs;
}
}  // namespace

platform::AudioSource* MenuButtons::music() {
    // The weak handle reads as empty once its source is gone. The surviving source is then looked
    // up and kept for later calls; if there is none, the result is null and callers have to check
    // it.
    if (!Music) Music = BGMLoop::survivingMusic();
    return Music.get();
}

void MenuButtons::setMusicVolume(float volume) {
    if (auto* m = music()) {
        // The sound toggle pauses the shared audio output as a whole. This flag exempts the music,
        // which keeps the two toggles independent.
        m->ignoreListenerPause = true;
        m->volume = volume;
    }
}

bool MenuButtons::policyAccepted() {
    // Only the exact value 2 counts as accepted; a missing entry or another number brings the
    // privacy panel up again.
    return prefs().getInt(prefkeys::kPrivPolicy) == kPolicyAccepted;
}

void MenuButtons::initializeAds() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
}

void MenuButtons::reportStart() {
    Analytics::initialize(true);
    Analytics::LogEvent("MainMenu", "GameStarted", 1);
}

void MenuButtons::start() {
    platform::engine().backKey().addHandler(*this, [this] { return onBackKey(); });
    platform::services().device->setKeepScreenOn(true);
    if (policyAccepted()) {
        MainMenu->setActive(true);
        initializeAds();
        startSequence(ShowBanner());
    } else {
        PrivPolicy->setActive(true);
    }
    // The settings are applied and the start is reported behind the privacy panel too, not only
    // once the policy is accepted.
    SetSettings();
    reportStart();
}

platform::Sequence MenuButtons::ShowBanner() {
    co_await platform::seconds(1);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowBanner();
}

bool MenuButtons::onBackKey() {
    // The privacy panel answers nothing to the back key: the game stays behind it until it is accepted.
    if (MainMenu->activeInHierarchy()) ExitPanel->setActive(true);
    return true;
}

void MenuButtons::onApplicationQuit() {
    Analytics::LogEvent("MainMenu", "QuitGame", 1);
}

void MenuButtons::PrivAccepted() {
    MainMenu->setActive(true);
    prefs().setInt(prefkeys::kPrivPolicy, kPolicyAccepted);
    // The acceptance is saved at once, before the ads start, rather than left to a later save as
    // the settings toggles are.
    prefs().save();
    PrivPolicy->setActive(false);
    Analytics::LogEvent("MainMenu", "PrivacyAccepted", 1);
    initializeAds();
    startSequence(ShowBanner());
}

void MenuButtons::SetSettings() {
    using namespace prefkeys;
    auto& audio = *platform::services().audio;

    std::string musicSetting = prefs().getString(kMusic);
    // On a first launch On is stored, while the volume and the picture stay as the scene set them.
    // The sound and vibration settings below follow the same rule.
    if (musicSetting.empty()) {
        prefs().setString(kMusic, kOn);
    } else if (isOn(musicSetting)) {
        setMusicVolume(1);
        MusicBtn->setPicture(MusicOn);
    } else {
        setMusicVolume(0);
        MusicBtn->setPicture(MusicOff);
    }

    std::string soundSetting = prefs().getString(kSound);
    if (soundSetting.empty()) {
        prefs().setString(kSound, kOn);
    } else if (isOn(soundSetting)) {
        SoundBtn->setPicture(SoundOn);
        audio.setPaused(false);
    } else {
        SoundBtn->setPicture(SoundOff);
        audio.setPaused(true);
    }

    std::string viberSetting = prefs().getString(kViber);
    if (viberSetting.empty())
        prefs().setString(kViber, kOn);
    else
        VibBtn->setPicture(isOn(viberSetting) ? VibOn : VibOff);
}

// The argument picks the toggle: 0 is music, 1 sound and 2 vibration; other values change nothing.
// Each toggle reads the store rather than the picture, and a stored value that is not on is
// switched to on.
void MenuButtons::changeSettings(float settingsButton) {
    using namespace prefkeys;
    auto& audio = *platform::services().audio;
    if (settingsButton == 0) {
        if (isOn(prefs().getString(kMusic))) {
            MusicBtn->setPicture(MusicOff);
            prefs().setString(kMusic, kOff);
            setMusicVolume(0);
        } else {
            setMusicVolume(1);
            MusicBtn->setPicture(MusicOn);
            prefs().setString(kMusic, kOn);
        }
    } else if (settingsButton == 1) {
        if (isOn(prefs().getString(kSound))) {
            SoundBtn->setPicture(SoundOff);
            prefs().setString(kSound, kOff);
            audio.setPaused(true);
            // On a first launch SetSettings stores the music setting without calling
            // setMusicVolume, so the music may not be exempt from the pause yet.
            if (auto* m = music()) m->ignoreListenerPause = true;
        } else {
            SoundBtn->setPicture(SoundOn);
            prefs().setString(kSound, kOn);
            audio.setPaused(false);
        }
    } else if (settingsButton == 2) {
        if (isOn(prefs().getString(kViber))) {
            VibBtn->setPicture(VibOff);
            prefs().setString(kViber, kOff);
        } else {
            // Switching vibration on gives one buzz as a sample; switching it off gives none.
            platform::services().device->vibrate();
            VibBtn->setPicture(VibOn);
            prefs().setString(kViber, kOn);
        }
    }
}

void MenuButtons::Play() {
    Analytics::LogEvent("MainMenu", "PlayButtonClicked", 1);
    platform::SceneManager::loadScene(scenes::kLevelSelection);
}

void MenuButtons::Rate() {
    prefs().setInt(prefkeys::kIsRated, 1);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->RateUs();
    Analytics::LogEvent("MainMenu", "RateUS", 1);
}

void MenuButtons::VisitWeb() {
    platform::services().device->openUrl(privacyPolicyUrl);
    Analytics::LogEvent("MainMenu", "VisitWeb", 1);
}

void MenuButtons::PlayNormal() {
    // The click source is optional: without one the buttons stay silent.
    if (NormalSounds) NormalSounds->play();
}

void MenuButtons::Exit() {
    platform::services().device->quit();
    Analytics::LogEvent("MainMenu", "ApplicationQuit", 1);
}
