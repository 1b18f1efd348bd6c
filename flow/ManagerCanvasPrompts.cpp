// ManagerCanvas: the rating prompt, share and leaderboard buttons, and the leave prompt.
#include "audio/ManagerMusic.h"
#include "common/progress_keys.h"
#include "flow/ManagerCanvas.h"
#include "flow/progress.h"
#include "flow/authored_objects.h"
#include "host/runtime.h"
#include "services/FBAPI.h"

namespace tabby {

namespace {
// The win panel follows an answered rating prompt by this much game time.
constexpr float kAfterRatingDelay = 1;
}  // namespace

void ManagerCanvas::LaterRatting() {
    Invoke(kAfterRatingCall, kAfterRatingDelay, [this] { DelayAfterPanelRatting(); });
    SetActive(objRatting, false);
}

void ManagerCanvas::OkRattingPanel() {
    // Saved before the store page opens: the player may not come back.
    Progress::WriteAndSave(store(), ProgressKeys::kRatting, 1);
    PostEvent("_OkRate");
    BtnRating();
    Invoke(kAfterRatingCall, kAfterRatingDelay, [this] { DelayAfterPanelRatting(); });
    SetActive(objRatting, false);
}

void ManagerCanvas::DelayAfterPanelRatting() {
    if (ManagerMusic::Instance) ManagerMusic::Instance->WinSound();
    SetActive(objWin, true);
}

void ManagerCanvas::BtnRating() {
    PostEvent("_BtnRating");
    if (FBAPI::Instance) FBAPI::Instance->Ratting();
}

void ManagerCanvas::BtnShareFacebook() {
    PostEvent("_ShareFacebook");
    if (FBAPI::Instance) FBAPI::Instance->OnClickShare();
}

void ManagerCanvas::BtnLeaderBroad() { PostEvent("_LeaderBroad"); }

void ManagerCanvas::OpenLeave() { SetActive(objLeave, true); }

void ManagerCanvas::Close_Stay_Leave() { SetActive(objLeave, false); }

// Every progress write has been saved already; nothing more to do before ending.
void ManagerCanvas::QuitLeave() { runtime().RequestQuit(); }

}  // namespace tabby
