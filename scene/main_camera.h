#pragma once
// The play scene's orthographic camera, at its menu size.

#include "flow/level_rules.h"

namespace tabby {

class Camera;
class Runtime;

Camera* BuildMainCamera(Runtime& runtime);

}  // namespace tabby
