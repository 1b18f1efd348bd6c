/*
 * Computes world placement on demand by walking the parent chain; nothing is cached, so a changed
 * local value shows in the next query. At each level a point goes through scale, then turn about
 * z, then offset, and the inverse undoes these in reverse order. Turn and scale are combined
 * separately, angles added and scales multiplied per axis. Sibling order lives in a list obtained
 * from the runtime, which the index methods search and rotate.
 */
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

// A zero scale has no inverse; the coordinate collapses to 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        // With scale 2, turn 90 and position (5, 0), local (1, 0) becomes (2, 0), then (0, 2),
        // then (5, 2).
        const Vec2 turned = Rotate({local.x * t->localScale_.x, local.y * t->localScale_.y}, t->localEuler_.z);
        local = {t->localPosition_.x + turned.x, t->localPosition_.y + turned.y,
                 t->localPosition_.z + local.z * t->localScale_.z};
    }
    return local;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* up = parent();
    // The recursion reaches the root first, so each level works on a point already in its parent's
    // space.
    const Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
    const Vec2 turned = Rotate({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localEuler_.z);
    return {SafeDivide(turned.x, localScale_.x), SafeDivide(turned.y, localScale_.y),
            SafeDivide(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
    // localPosition_ is in the parent's space, so the walk starts there; the object's own turn and
    // scale do not move it.
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* up = parent();
    localPosition_ = up ? up->InverseTransformPoint(world) : world;
}

Transform::TurnAndScale Transform::worldTurnAndScale() const {
    const Transform* up = parent();
    if (!up) return {localEuler_.z + 0.0f, localScale_};
    const TurnAndScale above = up->worldTurnAndScale();
    return {localEuler_.z + above.turn,
            {above.scale.x * localScale_.x, above.scale.y * localScale_.y, above.scale.z * localScale_.z}};
}

float Transform::rotationZ() const { return worldTurnAndScale().turn; }

Vec3 Transform::lossyScale() const { return worldTurnAndScale().scale; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Both are read before Reparent, since afterwards the parent chain is the new one.
    const Vec3 world = position();
    const TurnAndScale before = worldTurnAndScale();
    object_->runtime().Reparent(*object_, newParent ? newParent->object_ : nullptr);
    if (!worldPositionStays) return;
    const Transform* up = parent();
    const TurnAndScale above = up ? up->worldTurnAndScale() : TurnAndScale{0.0f, {1, 1, 1}};
    // A world scale of 2 under a parent of 4 needs a local 0.5; a world turn of 30 under 90 needs
    // -60.
    localScale_ = {SafeDivide(before.scale.x, above.scale.x), SafeDivide(before.scale.y, above.scale.y),
                   SafeDivide(before.scale.z, above.scale.z)};
    localEuler_.z = before.turn - above.turn;
    SetPosition(world);
}

void Transform::ThrowNoChild(int index) const {
    throw HostError("GetChild(" + std::to_string(index) + ") on '" + object_->name() + "', which has " +
                    std::to_string(object_->children_.size()) + " children");
}

Transform* Transform::Find(std::string_view name) const {
    for (const auto& child : object_->children_) {
        if (child->name() == name) return &child->transform_;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this, so a transform counts as a child of itself.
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
        // Moving 0 to 2 turns A B C D into B C A D; the others keep their relative order.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else if (to < from) {
        std::rotate(first + to, first + from, first + from + 1);
    }
}

// The size is one past the last index; SetSiblingIndex clamps it.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(object_->runtime().SiblingsOf(*object_).size())); }

}  // namespace tabby
