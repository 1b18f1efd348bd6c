/*
 * Gathers queued keys and text into the state one frame sees, then clears what lasts only for that
 * frame.
 */
#include "host/input.h"

namespace tabby {

Input::Input() {
    keyEvents_.reserve(32);
    samples_.reserve(64);
    dispatching_.reserve(64);
    pendingText_.reserve(64);
    typed_.reserve(64);
}

void Input::QueueText(std::string_view utf8) {
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) pendingText_.push_back(c);
    }
}

void Input::ApplyKeys() {
    for (const KeyEvent& event : keyEvents_) {
        const std::size_t k = Index(event.key);
        // Repeated downs of a held key are ignored. A down and an up queued together set both
        // flags, so a quick tap is not lost.
        if (event.down && !held_[k]) {
            down_[k] = true;
            held_[k] = true;
        } else if (!event.down && held_[k]) {
            up_[k] = true;
            held_[k] = false;
        }
    }
    keyEvents_.clear();
    typed_.assign(pendingText_);
    pendingText_.clear();
}

void Input::ClearFrameKeys() {
    down_.reset();
    up_.reset();
    typed_.clear();
}

}  // namespace tabby
