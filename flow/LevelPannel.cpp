#include "flow/LevelPannel.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void LevelPannel::OnEnable() {
    if (ManagerCanvas* canvas = ManagerCanvas::Instance) {
        canvas->SetUnLockLevel();
        canvas->SetStarMenu();
    }
}

}  // namespace tabby
