#include "scene/main_camera.h"

#include "host/camera.h"
#include "host/runtime.h"

namespace tabby {

Camera* BuildMainCamera(Runtime& runtime) {
    GameObject* object = runtime.CreateObject("Main Camera");
    object->transform()->SetLocalPosition({0, 0, -10});
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographicSize = kMenuCameraSize;
    camera->background = {1.0f, 0.953f, 0.886f, 1};  // warm sky, #FFF3E2
    return camera;
}

}  // namespace tabby
