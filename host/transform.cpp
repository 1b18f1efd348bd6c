#include "host/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/game_object.h"
#include "host/host_error.h"
#include "host/runtime.h"

namespace tabby {
namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

Vec2 Rotate(Vec2 v, float degrees) {
    // Most objects are never turned; skipping the sine and cosine makes walking a deep
    // hierarchy for world placement several times cheaper.
    if (degrees == 0) return v;
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Transform* Transform::parent() const {
    return object_->parent_ ? &object_->parent_->transform_ : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec2 turned = Rotate({local.x * localScale_.x, local.y * localScale_.y}, localEuler_.z);
    const Vec3 inParent{localPosition_.x + turned.x, localPosition_.y + turned.y,
                        localPosition_.z + local.z * localScale_.z};
    const Transform* up = parent();
    return up ? up->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* up = parent();
    const Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
    const Vec2 turned = Rotate({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localEuler_.z);
    return {SafeDivide(turned.x, localScale_.x), SafeDivide(turned.y, localScale_.y),
            SafeDivide(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* up = parent();
    localPosition_ = up ? up->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    const Transform* up = parent();
    return localEuler_.z + (up ? up->rotationZ() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    if (!up) return localScale_;
    const Vec3 above = up->lossyScale();
    return {above.x * localScale_.x, above.y * localScale_.y, above.z * localScale_.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    const Vec3 world = position();
    const float turn = rotationZ();
    const Vec3 scale = lossyScale();
    object_->runtime().Reparent(*object_, newParent ? newParent->object_ : nullptr);
    if (!worldPositionStays) return;
    const Transform* up = parent();
    const Vec3 upScale = up ? up->lossyScale() : Vec3{1, 1, 1};
    localScale_ = {SafeDivide(scale.x, upScale.x), SafeDivide(scale.y, upScale.y), SafeDivide(scale.z, upScale.z)};
    localEuler_.z = turn - (up ? up->rotationZ() : 0.0f);
    SetPosition(world);
}

int Transform::childCount() const { return static_cast<int>(object_->children_.size()); }

namespace {
// Out of line, so the lookup itself stays a few instructions.
[[noreturn]] void ThrowNoChild(int index, const std::string& name, std::size_t count) {
    throw HostError("GetChild(" + std::to_string(index) + ") on '" + name + "', which has " + std::to_string(count) +
                    " children");
}
}  // namespace

Transform* Transform::GetChild(int index) const {
    const auto& children = object_->children_;
    if (index < 0 || index >= static_cast<int>(children.size())) ThrowNoChild(index, object_->name(), children.size());
    return &children[static_cast<std::size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view name) const {
    for (const auto& child : object_->children_) {
        if (child->name() == name) return &child->transform_;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = object_->runtime().SiblingsOf(*object_);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == object_) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = object_->runtime().SiblingsOf(*object_);
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto first = siblings.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else if (to < from) {
        std::rotate(first + to, first + from, first + from + 1);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(object_->runtime().SiblingsOf(*object_).size())); }

}  // namespace tabby
