// ManagerCanvas: the win sequence, the gift meter and gifts, the banners and the next level.
#include <algorithm>

#include "audio/ManagerMusic.h"
#include "board/Manager.h"
#include "common/progress_keys.h"
#include "flow/ManagerCanvas.h"
#include "flow/GiftSegments.h"
#include "flow/Perfect.h"
#include "flow/gift_meter.h"
#include "flow/progress.h"
#include "host/authored_lookup.h"
#include "host/ui_graphics.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "online/MyConstants.h"
#include "online/MyKilnManager.h"
#include "wallet/ManagerShop.h"

namespace tabby {

namespace {
constexpr float kPerfectDelay = 0.3f;
constexpr int kGiftCoins = 100;
// Star totals at which the rating prompt is offered until it is accepted.
constexpr int kRatingTotals[] = {15, 50, 100};
// Children of the banner's graphics holder.
constexpr int kPerfectGraphic = 0;
constexpr int kGoGraphic = 1;

// The pack of a level number up to 240 (numbers below 1 count as pack 1, as the lists do).
int PackUpTo240(int level) { return level <= kLevelsPerPack ? 1 : PackOfLevel(level); }
}  // namespace

void ManagerCanvas::WinPanel() {
    int n = indexLevel;
    const SolvedCounts before = Progress::AllSolvedCounts(store());
    if (n <= kLevelCount) {
        int pack = PackUpTo240(n);
        int j = n - kLevelsPerPack * (pack - 1);
        if (j > Progress::SolvedCount(store(), pack)) Progress::WriteAndSave(store(), ProgressKeys::SolvedCountKey(pack), j);
    }
    const SolvedCounts after = Progress::AllSolvedCounts(store());
    winFinish = FinishOfWin(before, after);
    SetPercentGift(Manager::Instance.Required("Manager").chooseLevel);
    lockControl = true;
    managerShop->CheckRewardVideo();
    starTotalPending_ = true;
    Invoke(kPerfectCall, kPerfectDelay, [this] { DelayPerfect(); });
}

void ManagerCanvas::SetPercentGift(int index) {
    if (index <= kLevelCount) {
        int pack = PackUpTo240(index);
        stringLevelSave = std::string(ProgressKeys::SolvedCountKey(pack));
        // Only the pack's highest solved level can hold a gift not yet granted.
        if (indexLevel == LevelNumber(pack, Progress::SolvedCount(store(), pack))) SetCheckGift(pack, index);
    }
    if (isNotPercent) return;
    int solved = std::clamp(store().GetInt(stringLevelSave), 0, kLevelsPerPack);
    auto fraction = GiftMeterFraction(solved);
    if (fraction) percentCurrent = GiftMeterPercent(*fraction);
    textPercentGift->text = PercentText(percentCurrent);
    giftSegments->Show(solved);
}

void ManagerCanvas::SetCheckGift(int index, int indexL) {
    int j = indexL - kLevelsPerPack * (index - 1);
    if (!IsGiftLevel(j)) return;
    std::string_view key = ProgressKeys::GiftKey(index);
    if (store().GetInt(key) >= j) return;  // granted before
    // The record and its coins go to storage in one flush, before anything is shown: the
    // gift's animation only shows the reward, so however often it plays, and whenever the
    // player leaves, the gift pays exactly once.
    store().SetInt(key, j);
    SetTextHintPlus(kGiftCoins);
    SetOpenGift();
    isNotPercent = true;
}

void ManagerCanvas::SetOpenGift() {
    lockNextBtn = true;
    objGiftTextNotOpen->SetActive(false);
    objGiftOpen->SetActive(true);
    blurNext->SetActive(true);
}

void ManagerCanvas::SetCloseGift() {
    if (!isRecived) return;
    lockNextBtn = false;
    isNotPercent = false;
    blurNext->SetActive(false);
    objGiftOpen->SetActive(false);
    textPercentGift->text = "0%";
    giftSegments->Show(std::clamp(store().GetInt(stringLevelSave), 0, kLevelsPerPack));
    objGiftTextNotOpen->SetActive(true);
}

void ManagerCanvas::DelayPerfect() { SetPerfectFly(); }

Perfect& ManagerCanvas::banner() const { return RequiredComponent<Perfect>(objGoPerfect, "Perfect"); }

// Hiding and showing the banner again restarts its animation with the chosen graphic.
void ManagerCanvas::PlayBanner(int key) {
    objGoPerfect->SetActive(false);
    GameObject* graphics = ChildObject(objGoPerfect, 0);
    ChildObject(graphics, kPerfectGraphic)->SetActive(key == Perfect::kPerfect);
    ChildObject(graphics, kGoGraphic)->SetActive(key != Perfect::kPerfect);
    banner().indexKey = key;
    objGoPerfect->SetActive(true);
}

void ManagerCanvas::SetPerfectFly() {
    PlayBanner(Perfect::kPerfect);
    ManagerMusic::Instance.Required("ManagerMusic").PerfectSound();
}

void ManagerCanvas::RecordStarTotal() {
    starTotalPending_ = false;
    indexAmountStar = Progress::StarTotal(store());
    Progress::WriteAndSave(store(), ProgressKeys::kTopStar, indexAmountStar);
}

void ManagerCanvas::EndPerfectFly() {
    RecordStarTotal();
    const int total = indexAmountStar;
    // The leaderboard keeps each player's best star total; offline the win goes on as ever.
    if (MyKilnManager* kiln = MyKilnManager::Instance; kiln != nullptr && kiln->IsLoggedOnKiln()) {
        kiln->PostScore(MyConstants::LeaderboardName, total, true, nullptr);
    }
    bool milestone = std::find(std::begin(kRatingTotals), std::end(kRatingTotals), total) != std::end(kRatingTotals);
    if (milestone && store().GetInt(ProgressKeys::kRatting) == 0) {
        OpenRatting();
        return;
    }
    ShowWinOutcome();
}

void ManagerCanvas::ShowWinOutcome() {
    ManagerMusic::Instance.Required("ManagerMusic").WinSound();
    const int pack = winFinish.pack;
    switch (winFinish.what) {
        case WinFinish::Game: objGameComplete->SetActive(true); break;
        case WinFinish::Pack:
            textPackComplete->text = MenuName(pack) + ": all " + std::to_string(kLevelsPerPack) + " levels solved";
            // Next from a pack's last level is the following pack's first; after the last
            // pack it is the level list.
            textPackNext->text = pack < kPackCount ? "Play " + MenuName(pack + 1) : "Levels";
            objPackComplete->SetActive(true);
            break;
        case WinFinish::Nothing: objWin->SetActive(true); break;
    }
}

void ManagerCanvas::HideWinOutcome() {
    objWin->SetActive(false);
    objPackComplete->SetActive(false);
    objGameComplete->SetActive(false);
}

// One press starts one level: a second press (a tap and the back key in the same frame)
// while the first waits for its frame would skip a level and record it solved unplayed.
void ManagerCanvas::NextLevel() {
    if (nextLevelRoutine_ != 0) return;
    nextLevelRoutine_ = StartCoroutine(NextLevelNextFrame());
}

Routine ManagerCanvas::NextLevelNextFrame() {
    co_await NextFrame{};
    nextLevelRoutine_ = 0;
    if (lockNextBtn) co_return;  // a gift is open
    ++indexLevel;
    if (indexLevel > kLevelCount) {
        BackLevelGameFromGamePlay();
        co_return;
    }
    HideWinOutcome();
    Manager::Instance.Required("Manager").NextLevel();
}

// What the win sequence and the level start still had to show belongs to the play screen:
// once the player has left it, none of it may come up over the level list.
void ManagerCanvas::EndPlayScreenSequences() {
    CancelInvoke(kGoFlyCall);
    CancelInvoke(kPerfectCall);
    CancelInvoke(kAfterRatingCall);
    if (nextLevelRoutine_ != 0) StopCoroutine(nextLevelRoutine_);
    nextLevelRoutine_ = 0;
    objGoPerfect->SetActive(false);  // a banner under way would end in the win panel
    // The record of the win is kept even when its banner was cut short.
    if (starTotalPending_) RecordStarTotal();
}

void ManagerCanvas::SetGoFly() { PlayBanner(Perfect::kGo); }

void ManagerCanvas::EndGoFly() { lockControl = false; }

void ManagerCanvas::SetNextLevel() {
    lockControl = false;
    SetGoFly();
}

void ManagerCanvas::OpenRatting() { objRatting->SetActive(true); }

}  // namespace tabby
