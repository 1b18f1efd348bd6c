// The sound sources of ManagerMusic. Clip names are the files under assets/sound.
#include <string>

#include "audio/ManagerMusic.h"
#include "host/audio.h"
#include "host/runtime.h"
#include "scene/screens/screens.h"

namespace tabby {

namespace {
// The move clips are numbered 1 to 3; raising this to 4 would also ask for a clip named
// cat_move_4.
constexpr int kCatMoveSources = 3;

// Each source gets its own child object under the music component. Looping is off by default, so
// only the two music tracks ask for it.
AudioSource* Source(Runtime& rt, ManagerMusic& music, std::string name, std::string clip, bool loop = false) {
    AudioSource* source = rt.CreateObject(std::move(name), music.transform())->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
}
}  // namespace

// Expects a component whose catMove is still empty. The move sounds are appended, so a second call
// would leave six entries, while the other fields would point to the new sources and the old
// objects would remain as children.
void BuildAudioSources(Runtime& rt, ManagerMusic& music) {
    music.backGround = Source(rt, music, "SoundMenuMusic", "menu_music", /*loop=*/true);
    music.backGroundGamePlay = Source(rt, music, "SoundPlayMusic", "play_music", /*loop=*/true);
    music.buttonSound = Source(rt, music, "SoundClick", "click");
    music.lockSound = Source(rt, music, "SoundLock", "lock");
    for (int i = 1; i <= kCatMoveSources; ++i) {
        music.catMove.push_back(Source(rt, music, "SoundCatMove" + std::to_string(i), "cat_move_" + std::to_string(i)));
    }
    music.perfectSound = Source(rt, music, "SoundPerfect", "perfect");
    music.winSound = Source(rt, music, "SoundWin", "win");
    music.giftOpenSound = Source(rt, music, "SoundGiftOpen", "gift_open");
    music.goSound = Source(rt, music, "SoundGo", "go");
}

}  // namespace tabby
