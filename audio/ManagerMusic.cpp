#include "audio/ManagerMusic.h"

#include <string_view>

#include "host/audio.h"
#include "host/runtime.h"
#include "host/settings_store.h"

namespace tabby {

ManagerMusic* ManagerMusic::Instance = nullptr;

namespace {
constexpr std::string_view kMusicKey = "Music";
constexpr std::string_view kSoundKey = "Sound";

bool SwitchOn(const SettingsStore& store, std::string_view key) { return store.GetInt(key) == 1; }

void PlayOrStop(AudioSource* source, bool play, bool allowed) {
    if (!play) {
        source->Stop();
    } else if (allowed) {
        source->Play();
    }
}
}  // namespace

void ManagerMusic::OnCreate() { Instance = this; }

void ManagerMusic::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ManagerMusic::OnFirstActive() {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    for (std::string_view key : {kMusicKey, kSoundKey}) {
        if (!store.HasKey(key)) {
            store.SetInt(key, 1);
            store.Flush();
        }
    }
    if (SwitchOn(store, kMusicKey)) BackGround(true);
    isSound = SwitchOn(store, kSoundKey);
}

void ManagerMusic::BackGround(bool isPlay) {
    PlayOrStop(backGround, isPlay, SwitchOn(runtime().services().Get<SettingsStore>(), kMusicKey));
}

void ManagerMusic::BackGroundGamePlay(bool isPlay) {
    PlayOrStop(backGroundGamePlay, isPlay, SwitchOn(runtime().services().Get<SettingsStore>(), kMusicKey));
}

void ManagerMusic::CatMove() {
    if (!isSound || catMove.empty()) return;
    int next = indexCatMoveSound + 1;
    if (next >= static_cast<int>(catMove.size())) next = 0;
    indexCatMoveSound = next;
    catMove[static_cast<size_t>(next)]->Play();
}

}  // namespace tabby
