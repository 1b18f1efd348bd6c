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
    ButtonClickEvent() = default;
    ButtonClickEvent(const ButtonClickEvent&) = delete;
    ButtonClickEvent& operator=(const ButtonClickEvent&) = delete;

    // Listeners added or removed while the listeners run take effect after that round.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    std::size_t listenerCount() const { return listeners_.size(); }
    // Runs every listener in order, whatever the button's state.
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
    std::vector<std::function<void()>> added_;
    bool invoking_ = false;
    bool clearAfter_ = false;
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
