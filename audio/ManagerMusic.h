#pragma once
// Menu and play music, the sound effects, and the player's two switches ("Music", "Sound")
// kept in the settings store. Every request checks its switch, so callers never do.

#include <vector>

#include "host/authored_lookup.h"
#include "host/component.h"
#include "host/single_instance.h"

namespace tabby {

class AudioSource;
class Button;
class Transform;

class ManagerMusic : public Component {
public:
    inline static SingleInstance<ManagerMusic> Instance;
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kSoundKey = "Sound";

    Transform* transSound = nullptr;  // child 0 shown while sound is off, child 1 while on
    Transform* transMusic = nullptr;  // the same for music
    Button* btnSoundGamePlay = nullptr;
    Button* btnMusicGamePlay = nullptr;
    AudioSource* backGround = nullptr;  // menu music
    AudioSource* buttonSound = nullptr;
    AudioSource* lockSound = nullptr;  // a tap on a locked level
    std::vector<AudioSource*> catMove;  // played in turn; at least one
    bool isSound = false;
    AudioSource* backGroundGamePlay = nullptr;  // play-screen music
    int indexCatMoveSound = 0;
    AudioSource* perfectSound = nullptr;
    AudioSource* winSound = nullptr;
    AudioSource* giftOpenSound = nullptr;
    AudioSource* goSound = nullptr;

    void BackGround(bool isPlay);
    void BackGroundGamePlay(bool isPlay);
    void SetSound();
    void SetMusic();

    void ButtonSound();
    void LockSound();
    void CatMove();
    void PerfectSound();
    void WinSound();
    void GiftOpenSound();
    void GoSound();

    // Every reference field the scene has to wire, by name (checked when it is created).
    std::vector<AuthoredReference> References() const;

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

private:
    void SetIgSound(bool enb);
    void SetIgMusic(bool enb);
    void PlayMusic(AudioSource* track, bool isPlay);
    void PlayEffect(AudioSource* effect);
    bool musicOn() const;
};

}  // namespace tabby
