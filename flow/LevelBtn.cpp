#include "flow/LevelBtn.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void LevelBtn::LoadLevel(Text* text) {
    if (ManagerCanvas::Instance) ManagerCanvas::Instance->LoadLevel(text);
}

}  // namespace tabby
