#include "flow/GiftOpen.h"

#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"
#include "wallet/CoinFlight.h"

namespace tabby {

// The gift's coins were stored when it was granted; here, as the box opens, they are seen
// flying to the counter.
void GiftOpen::SoundOpen() {
    ManagerMusic::Instance.Required("ManagerMusic").GiftOpenSound();
    CoinFlight::Instance.Required("CoinFlight").Fly(*gameObject());
}

void GiftOpen::GiftReviced() {
    ManagerCanvas::Instance.Required("ManagerCanvas").isRecived = true;
}

}  // namespace tabby
