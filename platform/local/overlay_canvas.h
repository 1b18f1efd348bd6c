#pragma once
// A canvas of its own above the game's screens, kept across scene loads, for what the
// platform shows over everything (videos, toasts).

#include <string>

namespace tabby {

class GameObject;
class Runtime;

GameObject* CreateOverlayCanvas(Runtime& runtime, std::string name, int sortingOrder);

}  // namespace tabby
