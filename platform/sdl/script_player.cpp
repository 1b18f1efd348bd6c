/*
 * Plays a parsed script by pushing SDL events and running frames so that the game can respond to
 * them. Run hands each command to Execute, which turns targets into screen points through Locate
 * and FindObject, then calls the method for that kind of action. Input is queued first and a frame
 * is run after it, so a command has had its frames before the next one starts. The first failure
 * ends the run and carries the script's line number.
 */
#include "platform/sdl/script_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "host/game_object.h"
#include "host/ui_rect.h"

namespace tabby {
namespace {

// The first object with that name that is active in the hierarchy, depth first from the roots.
GameObject* FindActive(const GameObject& object, std::string_view name) {
    // An inactive object ends the search of its whole branch, so its children are not visited.
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name) return const_cast<GameObject*>(&object);
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (GameObject* found = FindActive(*t->GetChild(i)->gameObject(), name)) return found;
    }
    return nullptr;
}

// "text" in quotes. (Built by appending: g++ 12 at -O3 mistakes `"\"" + std::string(...)` for an
// overlapping copy.)
std::string Quoted(std::string_view text) { return std::string(1, '"').append(text).append(1, '"'); }

// Both halves must be numbers to their last character: "3,-1.5" passes, while "3, 4" fails on the
// blank and "1,2,3" on the second comma. `out` may be half written on failure.
bool ParsePoint(std::string_view text, Vec2& out) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const auto number = [](std::string_view s, float& v) {
        const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && ptr == s.data() + s.size();
    };
    return number(text.substr(0, comma), out.x) && number(text.substr(comma + 1), out.y);
}

}  // namespace

Result<GameObject*> ScriptPlayer::FindObject(std::string_view target) const {
    const Runtime& runtime = platform_.runtime();
    const auto slash = target.find('/');
    // Without a slash the whole target is the first name. "Level/#0" gives "Level" here and leaves
    // "#0" for the walk below.
    const std::string_view first = target.substr(0, slash);
    GameObject* object = nullptr;
    for (const auto& root : runtime.roots()) {
        if ((object = FindActive(*root, first)) != nullptr) break;
    }
    // Reached when no active object has the name. Should this turn up an inactive one, the check
    // at the end reports that instead of a missing name.
    if (object == nullptr) object = runtime.FindObject(first);
    if (object == nullptr) return Error{"no object named " + Quoted(first)};
    for (std::string_view rest = slash == std::string_view::npos ? "" : target.substr(slash + 1); !rest.empty();) {
        const auto next = rest.find('/');
        const std::string_view part = rest.substr(0, next);
        rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
        Transform* t = object->transform();
        Transform* child = nullptr;
        if (part.starts_with('#')) {
            // Stays -1 when no digits follow the '#', and so falls out of the range test as a
            // missing child.
            int index = -1;
            std::from_chars(part.data() + 1, part.data() + part.size(), index);
            if (index >= 0 && index < t->childCount()) child = t->GetChild(index);
        } else {
            child = t->Find(part);
        }
        if (child == nullptr) return Error{Quoted(object->name()) + " has no child " + Quoted(part)};
        object = child->gameObject();
    }
    // Tested once at the end of the path, on the object that will be pressed.
    if (!object->activeInHierarchy()) return Error{Quoted(target) + " is not active"};
    return object;
}

// Gives a screen point for either kind of target. The prefixes are tried first, so an object whose
// name starts with "world:" or "canvas:" cannot be reached by it.
Result<Vec2> ScriptPlayer::Locate(std::string_view target) const {
    const Runtime& runtime = platform_.runtime();
    const ScreenMapping mapping = runtime.mapping();
    Vec2 point;
    if (target.starts_with("world:") || target.starts_with("canvas:")) {
        const bool world = target.starts_with("world:");
        if (!ParsePoint(target.substr(world ? 6 : 7), point)) return Error{Quoted(target) + " is not a point x,y"};
        return world ? mapping.WorldToScreen(point) : mapping.CanvasToScreen(point);
    }
    auto found = FindObject(target);
    if (!found) return Error{found.error()};
    const GameObject* object = found.value();
    if (const auto* ui = object->GetComponent<UiRect>()) {
        const Rect r = ui->canvasRect();
        // The middle of the rectangle: from (10, 20) with size (100, 40) it is (60, 40).
        return mapping.CanvasToScreen(r.min + r.size * 0.5f);
    }
    return mapping.WorldToScreen(object->transform()->position().xy());
}

void ScriptPlayer::Frames(int count) {
    for (int i = 0; i < count; ++i) platform_.RunFrame(frame_);
}

void ScriptPlayer::Seconds(double seconds) {
    // Rounded up to whole frames, and at least one even for zero seconds: 0.25 seconds at 0.1 a
    // frame is 2.5, so 3 frames. The small amount taken off keeps a quotient a hair above a whole
    // number from costing an extra frame.
    Frames(std::max(1, static_cast<int>(std::ceil(seconds / frame_ - 1e-9))));
}

void ScriptPlayer::PushMouse(Uint32 type, Vec2 screen) {
    // Mouse events carry window pixels, so the screen point goes through the letterbox first.
    const Vec2 w = platform_.letterbox().ScreenToWindow(screen);
    SDL_Event e{};
    e.type = type;
    const auto x = static_cast<Sint32>(std::lround(w.x)), y = static_cast<Sint32>(std::lround(w.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // Motion is sent only during a drag, so it reports the left button as held.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// The frame between press and release keeps them apart; without it both would be waiting for the
// same frame.
void ScriptPlayer::Tap(Vec2 screen) {
    PushMouse(SDL_MOUSEBUTTONDOWN, screen);
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, screen);
    Frames(1);
}

void ScriptPlayer::Drag(const std::vector<Vec2>& screens) {
    if (screens.empty()) return;
    PushMouse(SDL_MOUSEBUTTONDOWN, screens.front());
    Frames(1);
    // Each stop gets a frame of its own, so the points between are seen and not only the last.
    // With a single point this is a tap.
    for (std::size_t i = 1; i < screens.size(); ++i) {
        PushMouse(SDL_MOUSEMOTION, screens[i]);
        Frames(1);
    }
    PushMouse(SDL_MOUSEBUTTONUP, screens.back());
    Frames(1);
}

void ScriptPlayer::PressKey(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&e);
    Frames(1);
    // SDL_PushEvent copies the event, so the same one can be changed and sent again as the
    // release.
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Frames(1);
}

Result<void> ScriptPlayer::Type(std::string_view text) {
    if (platform_.runtime().input().textFocus() == nullptr) return Error{"no text field has the keyboard (tap one first)"};
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One byte is kept for the closing zero. SDL 2's field has 32 bytes, so 40 plain letters go
    // out as 31 and 9.
    constexpr std::size_t kRoom = sizeof(e.text.text) - 1;
    while (!text.empty()) {
        // Whole characters per event: never split a UTF-8 sequence.
        std::size_t n = std::min(text.size(), kRoom);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        // The event is used again for each piece; without clearing, a short last piece would keep
        // the tail of the one before.
        std::fill(std::begin(e.text.text), std::end(e.text.text), '\0');
        std::copy_n(text.data(), n, e.text.text);
        // SDL returns 1 only when the event was queued; 0 means it was filtered out, and a
        // negative value an error.
        if (SDL_PushEvent(&e) != 1) return Error{std::string("the typed text was not taken: ") + SDL_GetError()};
        text.remove_prefix(n);
    }
    Frames(1);
    return {};
}

Result<void> ScriptPlayer::Screenshot(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(path, ec);  // so a capture that failed cannot pass for one that worked
    platform_.runtime().CaptureScreenshot(path);
    // The capture is only asked for above; this frame gives it the chance to happen before the
    // file is looked for.
    Frames(1);
    if (!fs::is_regular_file(path)) return Error{"the screenshot " + path + " was not written (see the log)"};
    return {};
}

Result<void> ScriptPlayer::Execute(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait: Seconds(c.number); break;
        case Kind::Frames: Frames(static_cast<int>(c.number)); break;
        case Kind::Back: PressKey(SDL_SCANCODE_ESCAPE); break;
        // ParseScript has made sure that there is exactly one word, here and for the screenshot.
        case Kind::Type: return Type(c.words[0]);
        case Kind::Screenshot: return Screenshot(c.words[0]);
        case Kind::Tap:
        case Kind::Drag: {
            // All targets are located before the button goes down, so a bad one fails without
            // leaving a press behind, and objects that move during a drag do not shift its later
            // points.
            points_.clear();
            for (const std::string& target : c.words) {
                auto at = Locate(target);
                if (!at) return Error{at.error()};
                points_.push_back(at.value());
            }
            if (c.kind == Kind::Tap) {
                Tap(points_[0]);
            } else {
                Drag(points_);
            }
            break;
        }
    }
    return {};
}

// Commands before the failing one have already acted on the game and are not undone.
Result<void> ScriptPlayer::Run(const Script& script) {
    for (const ScriptCommand& c : script) {
        if (Result<void> done = Execute(c); !done.ok()) {
            return Error{"script line " + std::to_string(c.line) + ": " + done.error()};
        }
    }
    return {};
}

}  // namespace tabby
