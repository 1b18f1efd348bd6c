#pragma once
// Music and sound effects. This file holds the part the board relies on: the two music tracks,
// the cat-move sounds, and the switches read at start.

#include <vector>

#include "host/component.h"

namespace tabby {

class AudioSource;

class ManagerMusic : public Component {
public:
    static ManagerMusic* Instance;

    // Authored.
    AudioSource* backGround = nullptr;          // menu music
    std::vector<AudioSource*> catMove;          // played in turn, at least one
    AudioSource* backGroundGamePlay = nullptr;  // play-screen music

    bool isSound = false;       // effects on; mirrors "Sound"
    int indexCatMoveSound = 0;  // the cat-move sound played last

    void BackGround(bool isPlay);
    void BackGroundGamePlay(bool isPlay);
    void CatMove();

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;
};

}  // namespace tabby
