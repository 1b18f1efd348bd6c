/*
 * Creates a root object with a Canvas at the given sorting order and marks it to survive scene
 * loads.
 */
#include "platform/local/overlay_canvas.h"

#include <utility>

#include "host/runtime.h"
#include "host/ui_rect.h"

namespace tabby {

GameObject* CreateOverlayCanvas(Runtime& runtime, std::string name, int sortingOrder) {
    GameObject* root = runtime.CreateObject(std::move(name));
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    runtime.DontDestroyOnLoad(root);
    return root;
}

}  // namespace tabby
