/*
 * Makes one object that carries the music component, then hangs a child audio source under it for
 * each clip and stores the pointers in the component's fields.
 */
#include "scene/controllers/music_controller.h"

#include <string>
#include <utility>

#include "audio/ManagerMusic.h"
#include "host/audio.h"
#include "host/runtime.h"

namespace tabby {

namespace {
AudioSource* AddSource(Runtime& runtime, Transform* parent, std::string clip, bool loop) {
    // The clip name also names the child object, so it is passed here before the next line moves
    // it away.
    AudioSource* source = runtime.CreateObject(clip, parent)->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
}
}  // namespace

ManagerMusic* BuildMusicController(Runtime& runtime) {
    GameObject* object = runtime.CreateObject("ManagerMusic");
    ManagerMusic* music = object->AddComponent<ManagerMusic>();
    music->backGround = AddSource(runtime, object->transform(), "menu_music", true);
    music->backGroundGamePlay = AddSource(runtime, object->transform(), "play_music", true);
    // Counts from 1 because the clip names do: cat_move_1 to cat_move_3 land at indexes 0 to 2.
    for (int i = 1; i <= kCatMoveSounds; ++i) {
        music->catMove.push_back(AddSource(runtime, object->transform(), "cat_move_" + std::to_string(i), false));
    }
    return music;
}

}  // namespace tabby
