/*
 * Runs click listeners in a way that lets them change the list being walked: changes wait in
 * added_ and clearAfter_ until the round ends.
 */
#include "host/button.h"

#include "host/runtime.h"

namespace tabby {

void ButtonClickEvent::AddListener(std::function<void()> listener) {
    // Added while the listeners run: joins after this round, so the running ones stay put.
    (invoking_ ? added_ : listeners_).push_back(std::move(listener));
}

void ButtonClickEvent::RemoveAllListeners() {
    if (invoking_) {
        clearAfter_ = true;
        // Drops listeners added earlier in this round; those added after this call survive the
        // clear.
        added_.clear();
        return;
    }
    listeners_.clear();
}

void ButtonClickEvent::Invoke() {
    invoking_ = true;
    // Done in a destructor so that a throwing listener cannot leave invoking_ set.
    struct Finish {
        ButtonClickEvent& e;
        ~Finish() {
            e.invoking_ = false;
            if (e.clearAfter_) e.listeners_.clear();
            e.clearAfter_ = false;
            for (auto& l : e.added_) e.listeners_.push_back(std::move(l));
            e.added_.clear();
        }
    } finish{*this};
    for (const auto& listener : listeners_) {
        if (clearAfter_) break;
        listener();
    }
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    runtime().Guard("button click", [&] { onClick_.Invoke(); });
}

}  // namespace tabby
