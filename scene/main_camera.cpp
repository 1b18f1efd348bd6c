#include "scene/main_camera.h"

#include "host/camera.h"
#include "host/runtime.h"

namespace tabby {

Camera* BuildMainCamera(Runtime& runtime) {
    GameObject* object = runtime.CreateObject("Main Camera");
    object->transform()->SetLocalPosition({0, 0, -10});
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographicSize = kMenuCameraSize;
    // What the play screen shows around the board (the menus draw their own background): a
    // warm tan a step darker than the tiles, palette.json "play_backdrop" #F1D3B3.
    camera->background = {0.945f, 0.827f, 0.702f, 1};
    return camera;
}

}  // namespace tabby
