#include "host/shake.h"

#include <cmath>
#include <numbers>

#include "host/runtime.h"

namespace tabby {

void Shake::Play() {
    if (left_ <= 0) rest_ = transform()->localPosition();  // a shake during a shake starts over from rest
    left_ = seconds;
}

void Shake::OnUpdate() {
    if (left_ <= 0) return;
    left_ -= runtime().time().unscaledDeltaTime();
    if (left_ <= 0) {
        left_ = 0;
        transform()->SetLocalPosition(rest_);
        return;
    }
    // A sine swing that dies away towards the end.
    const float done = 1 - left_ / seconds;
    const float offset = amplitude * (1 - done) * std::sin(2 * std::numbers::pi_v<float> * wiggles * done);
    transform()->SetLocalPosition({rest_.x + offset, rest_.y, rest_.z});
}

void Shake::OnDisable() {
    if (left_ <= 0) return;
    left_ = 0;
    transform()->SetLocalPosition(rest_);
}

}  // namespace tabby
