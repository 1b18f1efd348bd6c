/*
 * Starts and stops the menu and play-screen tracks, plays the short effects, and flips the two
 * stored switches when their buttons are clicked. OnCreate has to accept the wiring and claim the
 * instance before OnFirstActive fills in missing switches, draws them and hooks up the buttons.
 * Music requests read the stored switch every time, while effects test isSound, a copy that
 * OnFirstActive and SetSound refresh.
 */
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
    look->GetChild(1)->gameObject()->SetActive(on);
    look->GetChild(0)->gameObject()->SetActive(!on);
}
}  // namespace

// A scene that leaves a reference unset gets an error naming it, and no music controller.
void ManagerMusic::OnCreate() {
    // Checked before the claim, so a badly wired controller does not become Instance and
    // OnFirstActive leaves it alone.
    RequireReferences("ManagerMusic", References());
    Instance.Claim(this);
}

void ManagerMusic::OnDestroy() { Instance.Release(this); }

std::vector<AuthoredReference> ManagerMusic::References() const {
    std::vector<AuthoredReference> references{
        {"transSound", transSound},     {"transMusic", transMusic},           {"btnSoundGamePlay", btnSoundGamePlay},
        {"btnMusicGamePlay", btnMusicGamePlay}, {"backGround", backGround}, {"buttonSound", buttonSound},
        {"lockSound", lockSound},
        {"backGroundGamePlay", backGroundGamePlay}, {"perfectSound", perfectSound}, {"winSound", winSound},
        {"giftOpenSound", giftOpenSound}, {"goSound", goSound}};
    // An empty list would add no entry and pass unnoticed; the null entry gets it reported.
    // CatMove indexes the list without testing for this.
    if (catMove.empty()) references.push_back({"catMove[]", nullptr});
    for (const AudioSource* step : catMove) references.push_back({"catMove[]", step});
    return references;
}

void ManagerMusic::OnFirstActive() {
    if (Instance != this) return;  // not wired
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    // Both switches start as on. A stored 0 counts as present and is kept.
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
    btnSoundGamePlay->onClick().AddListener([this] { SetSound(); });
    btnMusicGamePlay->onClick().AddListener([this] { SetMusic(); });
}

bool ManagerMusic::musicOn() const { return runtime().services().Get<SettingsStore>().GetInt(kMusicKey) == kOn; }

// Stopping ignores the switch, which SetMusic relies on: it stores 0 first and stops the tracks
// afterwards.
void ManagerMusic::PlayMusic(AudioSource* track, bool isPlay) {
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
    // Anything other than 1 counts as off, so 1 becomes 0, while 0 or a stray 2 becomes 1.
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
        // Which track is playing is not recorded, so both are stopped.
        BackGround(false);
        BackGroundGamePlay(false);
        SetIgMusic(false);
        return;
    }
    // Stored before either track is requested, because PlayMusic reads the switch back and would
    // otherwise start nothing.
    store.SetInt(kMusicKey, kOn);
    store.Flush();
    if (ManagerCanvas::Instance.Required("ManagerCanvas").objGamePlay->activeInHierarchy()) {
        BackGroundGamePlay(true);
    } else {
        BackGround(true);
    }
    SetIgMusic(true);
}

void ManagerMusic::SetIgSound(bool enb) { ShowSwitch(transSound, enb); }
void ManagerMusic::SetIgMusic(bool enb) { ShowSwitch(transMusic, enb); }

// isSound is false until OnFirstActive has read the switch, so earlier requests stay silent.
void ManagerMusic::PlayEffect(AudioSource* effect) {
    if (isSound) effect->Play();
}

void ManagerMusic::ButtonSound() { PlayEffect(buttonSound); }
void ManagerMusic::LockSound() { PlayEffect(lockSound); }
void ManagerMusic::PerfectSound() { PlayEffect(perfectSound); }
void ManagerMusic::WinSound() { PlayEffect(winSound); }
void ManagerMusic::GiftOpenSound() { PlayEffect(giftOpenSound); }
void ManagerMusic::GoSound() { PlayEffect(goSound); }

// Steps on before playing: with three sounds and the index at 0, the order is 1, 2, 0, 1. While
// sound is off the index stays put, so the round resumes where it stopped.
void ManagerMusic::CatMove() {
    if (!isSound) return;
    int next = indexCatMoveSound + 1;
    if (next >= static_cast<int>(catMove.size())) next = 0;
    indexCatMoveSound = next;
    PlayEffect(catMove[static_cast<std::size_t>(next)]);
}

}  // namespace tabby
