#include "board/BtnGrid.h"

#include <vector>

#include "board/Manager.h"
#include "flow/ManagerCanvas.h"
#include "host/runtime.h"

namespace tabby {

namespace {
constexpr std::string_view kPlayPanelTag = "PanelGamePlay";
}  // namespace

bool BtnGrid::IsMouseOverUIWithIgnores() const {
    // One buffer for every visual: the game runs on one thread, and touches must not allocate.
    static std::vector<UiHit> hits;
    runtime().RaycastUiAtPointer(hits);
    for (const UiHit& hit : hits) {
        if (hit.tag != kPlayPanelTag) return true;
    }
    return false;
}

void BtnGrid::OnPointerEnter() {
    if (ManagerCanvas::Instance == nullptr || ManagerCanvas::Instance->lockControl) return;
    if (IsMouseOverUIWithIgnores()) return;
    if (Manager::Instance != nullptr) Manager::Instance->SetAddList(gameObject());
}

}  // namespace tabby
