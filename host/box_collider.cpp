/*
 * Computes a collider's world box and keeps it on the runtime's list only while enabled.
 */
#include "host/box_collider.h"

#include <cmath>

#include "host/runtime.h"

namespace tabby {

Rect BoxCollider::worldBounds() const {
    const Vec3 middle = transform()->TransformPoint({center.x, center.y, 0});
    const Vec3 scale = transform()->lossyScale();
    // A mirrored object has a negative scale; fabs keeps the extent positive, so size 2 at scale
    // -3 gives 6.
    const Vec2 extent{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
    return {{middle.x - extent.x / 2, middle.y - extent.y / 2}, extent};
}

void BoxCollider::OnEnable() { runtime().colliders_.Add(this); }
void BoxCollider::OnDisable() { runtime().colliders_.Remove(this); }

}  // namespace tabby
