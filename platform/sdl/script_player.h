#pragma once
// Plays scripts (script.h) on a platform: taps, drags and the back key become SDL events, so
// they take the same way into the game as a person's mouse and keyboard.

#include <string_view>
#include <vector>

#include "common/result.h"
#include "host/input.h"
#include "platform/sdl/script.h"
#include "platform/sdl/sdl_platform.h"

namespace tabby {

class ScriptPlayer {
public:
    explicit ScriptPlayer(SdlPlatform& platform, double frameSeconds = 1.0 / 60) : platform_(platform), frame_(frameSeconds) {}

    // Runs every command in order; stops at the first that fails (a target not found, a
    // screenshot not written), with its line number.
    Result<void> Run(const Script& script);
    Result<void> Execute(const ScriptCommand& command);

    void Frames(int count);
    void Seconds(double seconds);
    // Pointer gestures at screen pixels, one frame per sample.
    void Tap(Vec2 screen);
    void Drag(const std::vector<Vec2>& screens);
    void PressKey(SDL_Scancode key);
    // Text as the input method hands it over, then one frame; fails when no field has the keyboard.
    Result<void> Type(std::string_view text);
    Result<void> Screenshot(const std::string& path);

    // The screen pixel of a target: a UI element's centre, an object's world position, or a point.
    Result<Vec2> Locate(std::string_view target) const;
    // The active object an object path names (see script.h).
    Result<GameObject*> FindObject(std::string_view path) const;

private:
    void PushMouse(Uint32 type, Vec2 screen);

    SdlPlatform& platform_;
    double frame_;
    std::vector<Vec2> points_;
};

}  // namespace tabby
