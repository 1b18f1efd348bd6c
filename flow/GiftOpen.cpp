#include "flow/GiftOpen.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"

namespace tabby {

void GiftOpen::SoundOpen() {
    ManagerMusic::Instance.Required("ManagerMusic").GiftOpenSound();
}

void GiftOpen::GiftReviced() {
    ManagerCanvas::Instance.Required("ManagerCanvas").isRecived = true;
}

}  // namespace tabby
