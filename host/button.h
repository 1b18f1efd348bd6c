#pragma once
// A clickable UI element. A click is a press and release over the same button (found from
// the topmost hit graphic upward) without a drag in between. Listeners run in the order they
// were added. Listeners added in code are not copied with the object.

#include <functional>
#include <vector>

#include "host/component.h"

namespace tabby {

class ButtonClickEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Runs every listener in order, whatever the button's state.
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

class Button : public Component {
public:
    Button() = default;
    Button(const Button& other) : Component(other), interactable(other.interactable) {}

    bool interactable = true;
    ButtonClickEvent& onClick() { return onClick_; }
    // A click as the pointer makes it: only while interactable and enabled-and-active.
    void Click();

private:
    ButtonClickEvent onClick_;
};

}  // namespace tabby
