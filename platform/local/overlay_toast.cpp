/*
 * Builds one hidden message with a text child and reuses it for each toast. Show sets the text and
 * the time left and activates the message; OnUpdate counts down in unscaled time and hides it
 * again.
 */
#include "platform/local/overlay_toast.h"

#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "platform/local/overlay_canvas.h"

namespace tabby {

namespace {
constexpr int kToastOrder = 1100;  // above the video overlay too
}  // namespace

OverlayToast* OverlayToast::Create(Runtime& runtime) {
    GameObject* root = CreateOverlayCanvas(runtime, "Toast", kToastOrder);
    OverlayToast* toast = root->AddComponent<OverlayToast>();
    GameObject* message = runtime.CreateObject("Message", root->transform());
    message->AddComponent<UiRect>()->SetFixed({0.5f, 0.12f}, {920, 140});
    Image* pill = message->AddComponent<Image>();
    pill->color = {0.1f, 0.1f, 0.12f, 0.85f};
    pill->raycastTarget = false;  // a toast never takes a touch
    GameObject* label = runtime.CreateObject("Text", message->transform());
    toast->label_ = label->AddComponent<Text>();
    toast->label_->fontSize = 52;
    toast->label_->raycastTarget = false;
    // Only the message is hidden; the root that carries this component is left active.
    message->SetActive(false);
    toast->message_ = message;
    return toast;
}

void OverlayToast::Show(std::string_view text, bool isLong) {
    label_->text.assign(text.data(), text.size());
    // The countdown starts afresh, so a long toast shown 1 s into another still gets its full 3.5
    // s.
    left_ = isLong ? kLongSeconds : kShortSeconds;
    message_->SetActive(true);
}

bool OverlayToast::isShowing() const { return message_->activeSelf(); }

const std::string& OverlayToast::text() const { return label_->text; }

void OverlayToast::OnUpdate() {
    if (!message_->activeSelf()) return;
    left_ -= runtime().time().unscaledDeltaTime();
    if (left_ <= 0) message_->SetActive(false);
}

}  // namespace tabby
