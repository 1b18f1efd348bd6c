#pragma once
// Keys and the pointer as the game sees them during a frame, and the queue through which a
// platform feeds them in. Platforms call the Queue* functions (screen pixels, origin at the
// top left, y down); the frame loop dispatches the queue at the start of the next frame.

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "host/math.h"

namespace tabby {

enum class KeyCode {
    Escape,  // also the device's back key
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class PointerPhase { Down, Move, Up };

struct PointerSample {
    PointerPhase phase = PointerPhase::Move;
    Vec2 screen;
};

class TextField;

class Input {
public:
    Input();

    // Went down / up in this frame, or is held.
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    // The device's back key (Escape on a keyboard) went down in this frame. While an overlay
    // over the whole game holds the back key (a video playing), the game does not see it and
    // only the overlay does, through heldBackKeyDown().
    bool backKeyDown() const { return GetKeyDown(KeyCode::Escape) && !backKeyHeld_; }
    bool heldBackKeyDown() const { return GetKeyDown(KeyCode::Escape) && backKeyHeld_; }
    void HoldBackKey(bool held) { backKeyHeld_ = held; }
    // Whoever acted on this frame's key-down takes it, so nothing later in the frame sees it.
    void ConsumeKeyDown(KeyCode key) { down_.reset(Index(key)); }

    // Screen pixels. While the frame loop dispatches pointer samples this is the position of
    // the sample being dispatched, so handlers see the pointer where their event happened.
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerPressed() const { return pressed_; }

    // Text typed in this frame, in order, as UTF-8; each erase (backspace) is a '\b'.
    std::string_view typedText() const { return typed_; }
    // The text field that has the keyboard, or null. Platforms show their text entry (an
    // on-screen keyboard, an input method) only while one has it.
    TextField* textFocus() const { return textFocus_; }
    void SetTextFocus(TextField* field) { textFocus_ = field; }

    // Platform side.
    void QueuePointer(PointerPhase phase, Vec2 screen) { samples_.push_back({phase, screen}); }
    void QueueKey(KeyCode key, bool down) { keyEvents_.push_back({key, down}); }
    // Control characters are dropped, so an erase cannot be typed as text.
    void QueueText(std::string_view utf8);
    void QueueErase() { pendingText_.push_back('\b'); }

private:
    friend class Runtime;
    friend class PointerDispatch;
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    // Frame loop: applies the queued keys to this frame's state.
    void ApplyKeys();
    void ClearFrameKeys();

    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    std::bitset<kKeys> down_, up_, held_;
    std::vector<KeyEvent> keyEvents_;
    std::vector<PointerSample> samples_;
    std::vector<PointerSample> dispatching_;
    std::string pendingText_;
    std::string typed_;
    TextField* textFocus_ = nullptr;
    Vec2 pointer_;
    bool pressed_ = false;
    bool backKeyHeld_ = false;
};

}  // namespace tabby
