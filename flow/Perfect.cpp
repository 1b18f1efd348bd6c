/*
 * Reports the banner's end to ManagerCanvas: after "perfect" the win sequence goes on, after "go"
 * the control lock is lifted.
 */
#include "flow/Perfect.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"

namespace tabby {

void Perfect::SetKey() {
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    if (indexKey == kPerfect) {
        canvas.EndPerfectFly();
    } else {
        canvas.EndGoFly();
    }
}

void Perfect::GoSound() {
    if (indexKey != kPerfect) ManagerMusic::Instance.Required("ManagerMusic").GoSound();
}

}  // namespace tabby
