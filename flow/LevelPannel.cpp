/*
 * Has the screens controller refresh unlocked levels and stars whenever this component is enabled.
 */
#include "flow/LevelPannel.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void LevelPannel::OnEnable() {
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    canvas.SetUnLockLevel();
    canvas.SetStarMenu();
}

}  // namespace tabby
