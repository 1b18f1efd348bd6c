#include "host/input.h"

namespace tabby {

Input::Input() {
    keyEvents_.reserve(32);
    samples_.reserve(64);
    dispatching_.reserve(64);
}

void Input::ApplyKeys() {
    for (const KeyEvent& event : keyEvents_) {
        const std::size_t k = Index(event.key);
        if (event.down && !held_[k]) {
            down_[k] = true;
            held_[k] = true;
        } else if (!event.down && held_[k]) {
            up_[k] = true;
            held_[k] = false;
        }
    }
    keyEvents_.clear();
}

void Input::ClearFrameKeys() {
    down_.reset();
    up_.reset();
}

}  // namespace tabby
