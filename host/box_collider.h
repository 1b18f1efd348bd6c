#pragma once
// A box in the object's space that reports pointer-enter (Component::OnPointerEnter on every
// component of its object) when a pressed pointer enters it or is pressed down inside it.
// Its world box follows the object's position and scale; rotation is not applied.

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class BoxCollider : public Component {
public:
    Vec2 center;
    Vec2 size{1, 1};

    Rect worldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tabby
