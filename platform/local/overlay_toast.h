#pragma once
// Toasts as a line of text near the bottom of the screen, above everything, for a short or a
// long while of real time. A new toast replaces the one showing.

#include <string>

#include "host/component.h"
#include "host/toast.h"

namespace tabby {

class GameObject;
class Runtime;
class Text;

class OverlayToast : public UpdatingComponent, public Toast {
public:
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;

    // Builds the overlay (kept across scene loads) and returns the toast on it.
    static OverlayToast* Create(Runtime& runtime);

    void Show(std::string_view text, bool isLong) override;

    bool isShowing() const;
    const std::string& text() const;

protected:
    void OnUpdate() override;

private:
    GameObject* message_ = nullptr;
    Text* label_ = nullptr;
    double left_ = 0;
};

}  // namespace tabby
