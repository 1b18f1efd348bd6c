#include "audio/ManagerMusic.h"

#include "flow/ManagerCanvas.h"
#include "host/audio.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/settings_store.h"

namespace tabby {

namespace {
constexpr int kOn = 1;

void ShowSwitch(Transform* look, bool on) {
    if (look == nullptr) return;
    look->GetChild(1)->gameObject()->SetActive(on);
    look->GetChild(0)->gameObject()->SetActive(!on);
}
}  // namespace

void ManagerMusic::OnCreate() { Instance.Claim(this); }

void ManagerMusic::OnDestroy() { Instance.Release(this); }

void ManagerMusic::OnFirstActive() {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    for (const char* key : {kMusicKey, kSoundKey}) {
        if (!store.HasKey(key)) {
            store.SetInt(key, kOn);
            store.Flush();
        }
    }
    if (musicOn()) {
        BackGround(true);
        SetIgMusic(true);
    } else {
        SetIgMusic(false);
    }
    isSound = store.GetInt(kSoundKey) == kOn;
    SetIgSound(isSound);
    if (btnSoundGamePlay) btnSoundGamePlay->onClick().AddListener([this] { SetSound(); });
    if (btnMusicGamePlay) btnMusicGamePlay->onClick().AddListener([this] { SetMusic(); });
}

bool ManagerMusic::musicOn() const { return runtime().services().Get<SettingsStore>().GetInt(kMusicKey) == kOn; }

void ManagerMusic::PlayMusic(AudioSource* track, bool isPlay) {
    if (track == nullptr) return;
    if (!isPlay) {
        track->Stop();
    } else if (musicOn()) {
        track->Play();
    }
}

void ManagerMusic::BackGround(bool isPlay) { PlayMusic(backGround, isPlay); }
void ManagerMusic::BackGroundGamePlay(bool isPlay) { PlayMusic(backGroundGamePlay, isPlay); }

void ManagerMusic::SetSound() {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    int value = store.GetInt(kSoundKey) == kOn ? 0 : kOn;
    store.SetInt(kSoundKey, value);
    store.Flush();
    isSound = value == kOn;
    SetIgSound(isSound);
}

void ManagerMusic::SetMusic() {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    if (store.GetInt(kMusicKey) == kOn) {
        store.SetInt(kMusicKey, 0);
        store.Flush();
        BackGround(false);
        BackGroundGamePlay(false);
        SetIgMusic(false);
        return;
    }
    store.SetInt(kMusicKey, kOn);
    store.Flush();
    const ManagerCanvas* canvas = ManagerCanvas::Instance;
    if (canvas && canvas->objGamePlay && canvas->objGamePlay->activeInHierarchy()) {
        BackGroundGamePlay(true);
    } else {
        BackGround(true);
    }
    SetIgMusic(true);
}

void ManagerMusic::SetIgSound(bool enb) { ShowSwitch(transSound, enb); }
void ManagerMusic::SetIgMusic(bool enb) { ShowSwitch(transMusic, enb); }

void ManagerMusic::PlayEffect(AudioSource* effect) {
    if (isSound && effect) effect->Play();
}

void ManagerMusic::ButtonSound() { PlayEffect(buttonSound); }
void ManagerMusic::PerfectSound() { PlayEffect(perfectSound); }
void ManagerMusic::WinSound() { PlayEffect(winSound); }
void ManagerMusic::GiftOpenSound() { PlayEffect(giftOpenSound); }
void ManagerMusic::GoSound() { PlayEffect(goSound); }

void ManagerMusic::CatMove() {
    if (!isSound || catMove.empty()) return;
    int next = indexCatMoveSound + 1;
    if (next >= static_cast<int>(catMove.size())) next = 0;
    indexCatMoveSound = next;
    PlayEffect(catMove[static_cast<std::size_t>(next)]);
}

}  // namespace tabby
