/*
 * Translates SDL events into the game's queued pointer, key and text input. Handle sends mouse and
 * finger events through Press, Move and Release, which share source_ and finger_ so that one
 * pointer owns a gesture from press to release. Positions pass through the letterbox first, from
 * window points to screen pixels. Keys are mapped by KeyForScancode, and text focus decides
 * whether a letter counts as a key press or as text. SyncTextEntry keeps SDL's text entry in step
 * with that focus.
 */
#include "platform/sdl/sdl_input.h"

namespace tabby {

KeyCode KeyForScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        // Relies on both enums running from A to Z without gaps: SDL_SCANCODE_C is 2 past A and
        // becomes KeyCode::A + 2.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    }
    // SDL orders the digit row 1..9, 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    }
    switch (s) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        // Count serves as "no key", and Handle drops it.
        default: return KeyCode::Count;
    }
}

namespace {
// Return, Tab, Escape and the arrows are left out, so they still reach the game as keys while a
// field has focus.
bool TypesText(KeyCode key) {
    return key == KeyCode::Space || (key >= KeyCode::A && key <= KeyCode::Z) ||
           (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9);
}
}  // namespace

void SyncTextEntry(const Input& input) {
    const bool wanted = input.textFocus() != nullptr;
    // This runs after every frame, so SDL is called only when the wanted state differs from the
    // current one.
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// A finger refused here leaves finger_ unchanged, so its later motion and release fail the id
// check in Handle and are ignored too.
void SdlInput::Press(Source source, SDL_FingerID finger, Vec2 screen) {
    if (source_ != Source::None) return;  // one finger at a time
    source_ = source;
    finger_ = finger;
    last_ = screen;
    input_.QueuePointer(PointerPhase::Down, screen);
}

void SdlInput::Move(Vec2 screen) {
    // Kept so that a gesture cut short by focus loss can end where the pointer last was.
    last_ = screen;
    input_.QueuePointer(PointerPhase::Move, screen);
}

void SdlInput::Release(Vec2 screen) {
    source_ = Source::None;
    input_.QueuePointer(PointerPhase::Up, screen);
}

bool SdlInput::Handle(const SDL_Event& e, const Letterbox& box) {
    // Touch screens also report their fingers as a mouse; the finger events are used instead.
    const auto fromMouse = [](Uint32 which) { return which != SDL_TOUCH_MOUSEID; };
    // SDL gives finger positions as fractions of the window. Scaling makes them points like the
    // mouse's: 0.5 across an 800-point window is 400.
    const auto finger = [&box](float x, float y) {
        return box.WindowToScreen({x * box.windowPoints.x, y * box.windowPoints.y});
    };
    switch (e.type) {
        case SDL_QUIT: return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && fromMouse(e.button.which)) {
                Press(Source::Mouse, 0, box.WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            }
            break;
        case SDL_MOUSEMOTION:
            // Hovering without a press is dropped, because source_ is then None.
            if (source_ == Source::Mouse && fromMouse(e.motion.which)) {
                Move(box.WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // If focus loss has already released the gesture, the real button release finds
            // source_ at None and no second Up is queued.
            if (e.button.button == SDL_BUTTON_LEFT && source_ == Source::Mouse && fromMouse(e.button.which)) {
                Release(box.WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            }
            break;
        case SDL_FINGERDOWN: Press(Source::Finger, e.tfinger.fingerId, finger(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERMOTION:
            if (source_ == Source::Finger && e.tfinger.fingerId == finger_) Move(finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (source_ == Source::Finger && e.tfinger.fingerId == finger_) Release(finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyForScancode(e.key.keysym.scancode);
            // Keys that type are text while a field has the keyboard, not game keys (their
            // releases still pass, so nothing held before stays held).
            const bool typing = input_.textFocus() != nullptr && e.type == SDL_KEYDOWN && TypesText(key);
            // Auto-repeat is filtered out, so a held key queues one press. Backspace is not a
            // typing key, so with a field focused its first press queues both a key and an erase.
            if (key != KeyCode::Count && e.key.repeat == 0 && !typing) input_.QueueKey(key, e.type == SDL_KEYDOWN);
            // A held backspace keeps erasing, as in any text box.
            if (e.type == SDL_KEYDOWN && key == KeyCode::Backspace && input_.textFocus() != nullptr) input_.QueueErase();
            break;
        }
        case SDL_TEXTINPUT:
            if (input_.textFocus() != nullptr) input_.QueueText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            // A finger held while the window loses focus would never be released.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && source_ != Source::None) Release(last_);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
            break;
        default: break;
    }
    return false;
}

}  // namespace tabby
