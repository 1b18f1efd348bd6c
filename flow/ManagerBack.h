#pragma once
// The back key: a stack of the open panels that react to it (each carries a SystemBack), in
// the order they were opened. Every frame the back key went down, the panel opened last acts.

#include <vector>

#include "host/component.h"
#include "host/single_instance.h"

namespace tabby {

class GameObject;

class ManagerBack : public UpdatingComponent {
public:
    inline static SingleInstance<ManagerBack> Instance;

    std::vector<GameObject*> ObjCurrent;  // the last one is the top

    // Appends unless already there.
    void AddListObj(GameObject* obj);
    // Removes if present.
    void RemoveObj(GameObject* obj);
    // The top panel's back action; nothing when no panel is open.
    void BtnBack();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
};

}  // namespace tabby
