#include "flow/ManagerBack.h"

#include <algorithm>

#include "flow/SystemBack.h"
#include "host/runtime.h"

namespace tabby {

void ManagerBack::OnCreate() {
    Instance = this;
    ObjCurrent.reserve(16);  // a handful of panels open at once; no growth in play
}

void ManagerBack::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ManagerBack::OnUpdate() {
    if (runtime().input().backKeyDown()) BtnBack();
}

void ManagerBack::AddListObj(GameObject* obj) {
    if (std::find(ObjCurrent.begin(), ObjCurrent.end(), obj) == ObjCurrent.end()) ObjCurrent.push_back(obj);
}

void ManagerBack::RemoveObj(GameObject* obj) {
    auto it = std::find(ObjCurrent.begin(), ObjCurrent.end(), obj);
    if (it != ObjCurrent.end()) ObjCurrent.erase(it);
}

void ManagerBack::BtnBack() {
    if (ObjCurrent.empty()) return;
    if (auto* back = ObjCurrent.back()->GetComponent<SystemBack>()) back->UnitBack();
}

}  // namespace tabby
