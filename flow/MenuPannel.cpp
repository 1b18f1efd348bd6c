#include "flow/MenuPannel.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void MenuPannel::OnEnable() {
    if (ManagerCanvas::Instance) ManagerCanvas::Instance->MathAmountStar();
}

}  // namespace tabby
