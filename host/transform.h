#pragma once
// Position, rotation and scale of a scene object, and its place among its parent's children.
// World placement composes translation, rotation about z (the axis facing the viewer) and
// scale from the root down; rotations about x and y are stored but do not move anything in
// this 2D world. The children order is the sibling order: child 0 first.

#include <string_view>

#include "host/host_error.h"
#include "host/math.h"

namespace tabby {

class GameObject;

class Transform {
public:
    GameObject* gameObject() const { return object_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 position() const;
    void SetPosition(Vec3 world);

    // Degrees; positive z turns counter-clockwise.
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
    float rotationZ() const;  // world rotation about z, degrees

    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 lossyScale() const;  // product of the scales from the root down

    // parent(), childCount() and GetChild() are defined inline in game_object.h: the board
    // walks thousands of children per level set-up.
    inline Transform* parent() const;
    // Moves the object under `parent` (nullptr: to the scene root) as its last child. With
    // worldPositionStays the world position, rotation and scale are kept by adjusting the
    // local values; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    inline int childCount() const;
    // Throws HostError when the index is out of range (see host_error.h).
    inline Transform* GetChild(int index) const;
    // First direct child with that name, or nullptr.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class GameObject;
    explicit Transform(GameObject* object) : object_(object) {}

    struct TurnAndScale {
        float turn;
        Vec3 scale;
    };
    [[noreturn]] void ThrowNoChild(int index) const;
    // World rotation and scale in one walk up the parents.
    TurnAndScale worldTurnAndScale() const;

    GameObject* object_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace tabby
