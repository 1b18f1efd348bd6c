#pragma once
// The music controller's object in the play scene, with its audio sources.

namespace tabby {

class ManagerMusic;
class Runtime;

inline constexpr int kCatMoveSounds = 3;

ManagerMusic* BuildMusicController(Runtime& runtime);

}  // namespace tabby
