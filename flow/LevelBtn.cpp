/*
 * Passes the clicked button's number text to the screens controller.
 */
#include "flow/LevelBtn.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void LevelBtn::LoadLevel(Text* text) {
    ManagerCanvas::Instance.Required("ManagerCanvas").LoadLevel(text);
}

}  // namespace tabby
