#pragma once
// SDL events as the runtime's input: the mouse and the first finger on a touch screen are
// both the finger (down, move while pressed, up), Escape and the device's back key are the
// back key, typed text and backspace go to the text field that has the keyboard, and the
// window's close button asks the game to quit.

#include <SDL.h>

#include "host/input.h"
#include "platform/draw/letterbox.h"

namespace tabby {

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}

    // Queues what the event means for the game; true when it asks to quit.
    bool Handle(const SDL_Event& event, const Letterbox& box);
    bool pressed() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    void Press(Source source, SDL_FingerID finger, Vec2 screen);
    void Move(Vec2 screen);
    void Release(Vec2 screen);

    Input& input_;
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
};

// SDL's text entry (the input method, an on-screen keyboard) on exactly while a text field
// has the keyboard; SDL starts with it on.
void SyncTextEntry(const Input& input);

// The game's key for an SDL scancode; KeyCode::Count for keys the game does not know.
KeyCode KeyForScancode(SDL_Scancode scancode);

}  // namespace tabby
