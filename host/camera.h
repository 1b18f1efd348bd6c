#pragma once
// The orthographic camera. The first enabled camera is the main one; it maps the screen to
// the world (screen_mapping.h).

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height, world units
    Color background{0, 0, 0, 1};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tabby
