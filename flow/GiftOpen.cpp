#include "flow/GiftOpen.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"

namespace tabby {

void GiftOpen::SoundOpen() {
    if (ManagerMusic::Instance) ManagerMusic::Instance->GiftOpenSound();
}

void GiftOpen::GiftReviced() {
    if (ManagerCanvas::Instance) ManagerCanvas::Instance->isRecived = true;
}

}  // namespace tabby
