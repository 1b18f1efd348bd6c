#pragma once
// The play scene's orthographic camera, at its menu size.

namespace tabby {

class Camera;
class Runtime;

inline constexpr float kMenuCameraSize = 6.0f;

Camera* BuildMainCamera(Runtime& runtime);

}  // namespace tabby
