#include "flow/Perfect.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"

namespace tabby {

void Perfect::SetKey() {
    ManagerCanvas* canvas = ManagerCanvas::Instance;
    if (canvas == nullptr) return;
    if (indexKey == kPerfect) {
        canvas->EndPerfectFly();
    } else {
        canvas->EndGoFly();
    }
}

void Perfect::GoSound() {
    if (indexKey != kPerfect && ManagerMusic::Instance) ManagerMusic::Instance->GoSound();
}

}  // namespace tabby
