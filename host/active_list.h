#pragma once
// A list of components the frame loop visits (frame callbacks, colliders, animators...).
// Adding appends; removing leaves a hole that Compact closes later, so the list can change
// while it is being walked and no step allocates once the list has grown to its size.

#include <cstddef>
#include <vector>

#include "host/component.h"

namespace tabby {

class ActiveList {
public:
    // Which of the component's two slots this list uses.
    explicit ActiveList(int slot, std::size_t reserve = 256) : slot_(slot) { items_.reserve(reserve); }

    void Add(Component* c) {
        if (c->slots_[slot_] >= 0) return;
        c->slots_[slot_] = static_cast<int>(items_.size());
        items_.push_back(c);
    }
    void Remove(Component* c) {
        int& at = c->slots_[slot_];
        if (at < 0) return;
        items_[static_cast<std::size_t>(at)] = nullptr;
        at = -1;
        holes_ = true;
    }
    std::size_t size() const { return items_.size(); }
    Component* operator[](std::size_t i) const { return items_[i]; }
    void Compact() {
        if (!holes_) return;
        std::size_t out = 0;
        for (Component* c : items_) {
            if (c == nullptr) continue;
            c->slots_[slot_] = static_cast<int>(out);
            items_[out++] = c;
        }
        items_.resize(out);
        holes_ = false;
    }

private:
    int slot_;
    std::vector<Component*> items_;
    bool holes_ = false;
};

}  // namespace tabby
