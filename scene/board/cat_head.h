#pragma once
// The authored cat head: one child per skin, each with an animator whose integer "Index"
// picks the walk (1) or the idle (0) animation. The head faces down at rotation 0.

namespace tabby {

class GameObject;
class Runtime;
class Transform;

Transform* BuildCatHead(Runtime& runtime, Transform* parent);

// The small shake a cat part gives when the player touches a cell out of its reach.
void AddRefusalShake(GameObject* object);

}  // namespace tabby
