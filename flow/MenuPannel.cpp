/*
 * Has ManagerCanvas recount the star total whenever the component is enabled.
 */
#include "flow/MenuPannel.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void MenuPannel::OnEnable() {
    ManagerCanvas::Instance.Required("ManagerCanvas").MathAmountStar();
}

}  // namespace tabby
