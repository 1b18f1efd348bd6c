// ManagerCanvas: the rating prompt, share and leaderboard buttons, and the leave prompt.
#include "common/progress_keys.h"
#include "flow/ManagerCanvas.h"
#include "flow/progress.h"
#include "host/authored_lookup.h"
#include "host/ui_graphics.h"
#include "host/runtime.h"
#include "services/FBAPI.h"

namespace tabby {

namespace {
// The win panel follows an answered rating prompt by this much game time.
constexpr float kAfterRatingDelay = 1;
}  // namespace

void ManagerCanvas::LaterRatting() {
    Invoke(kAfterRatingCall, kAfterRatingDelay, [this] { DelayAfterPanelRatting(); });
    objRatting->SetActive(false);
}

void ManagerCanvas::OkRattingPanel() {
    // Saved before the store page opens: the player may not come back.
    Progress::WriteAndSave(store(), ProgressKeys::kRatting, 1);
    PostEvent("_OkRate");
    BtnRating();
    Invoke(kAfterRatingCall, kAfterRatingDelay, [this] { DelayAfterPanelRatting(); });
    objRatting->SetActive(false);
}

void ManagerCanvas::DelayAfterPanelRatting() { ShowWinOutcome(); }

void ManagerCanvas::BtnRating() {
    PostEvent("_BtnRating");
    FBAPI::Instance.Required("FBAPI").Ratting();
}

void ManagerCanvas::BtnShareFacebook() {
    PostEvent("_ShareFacebook");
    FBAPI::Instance.Required("FBAPI").OnClickShare();
}

void ManagerCanvas::BtnLeaderBroad() { PostEvent("_LeaderBroad"); }

void ManagerCanvas::OpenLeave() { objLeave->SetActive(true); }

void ManagerCanvas::Close_Stay_Leave() { objLeave->SetActive(false); }

// Every progress write has been saved already; nothing more to do before ending.
void ManagerCanvas::QuitLeave() { runtime().RequestQuit(); }

}  // namespace tabby
