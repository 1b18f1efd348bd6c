#include "flow/ManagerBack.h"

#include <algorithm>

#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/runtime.h"

namespace tabby {

void ManagerBack::OnCreate() {
    Instance.Claim(this);
    ObjCurrent.reserve(16);  // a handful of panels open at once; no growth in play
}

void ManagerBack::OnDestroy() { Instance.Release(this); }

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
    // While a fade runs the screen under it is on its way out, and the panels it registered
    // still head the list: a back action now would open or close them over the new screen.
    if (ManagerCanvas::Instance != nullptr && ManagerCanvas::Instance->IsFading()) return;
    if (auto* back = ObjCurrent.back()->GetComponent<SystemBack>()) back->UnitBack();
}

}  // namespace tabby
