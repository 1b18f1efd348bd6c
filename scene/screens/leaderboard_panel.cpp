// The leaderboard panel: the top of the star-total board and the player's own row.
#include <string>

#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "online/LeaderboardPanel.h"
#include "online/MyLeaderboardEntry.h"
#include "scene/screens/online_panels.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {

// Five rows fit above the player's own row; a sixth at the same step of 135 would be centred at
// -345 and overlap it.
constexpr int kTopRows = 5;
// Shared by the badges built here and the board's boxColor, so both start from one value.
const Color kBox{1, 0.89f, 0.8f, 1};

// Builds one row and stores its parts in the row's MyLeaderboardEntry, with the texts left empty.
// The top rows and the player's own row both come from here and differ only in name and height.
MyLeaderboardEntry* BuildEntry(Runtime& rt, Transform* parent, std::string name, float y) {
    GameObject* row = MakeImage(rt, parent, std::move(name), "row_box", {0, y}, {800, 120})->gameObject();
    Transform* t = row->transform();
    auto* entry = row->AddComponent<MyLeaderboardEntry>();
    entry->golden = {1, 0.8f, 0.25f, 1};
    entry->silver = {0.78f, 0.8f, 0.86f, 1};
    entry->bronze = {0.86f, 0.56f, 0.32f, 1};
    entry->userPositionBox = MakeImage(rt, t, "PositionBox", "rank_badge", {-330, 0}, {96, 96});
    entry->userPositionBox->color = kBox;
    entry->userPositionText = MakeText(rt, entry->userPositionBox->transform(), "Position", "", {0, 0}, {96, 96}, 44);
    entry->userPictureImage = MakeImage(rt, t, "Picture", "cat_head_0_idle_0", {-220, 0}, {96, 96});
    // No country is known for a device account; the flag stays empty and hidden.
    entry->imgFlat = MakeImage(rt, t, "Flag", "", {-150, 30}, {48, 32});
    entry->imgFlat->gameObject()->SetActive(false);
    entry->userNameText = MakeText(rt, t, "Name", "", {40, 0}, {360, 100}, 48);
    entry->userNameText->alignment = TextAlignment::MiddleLeft;
    entry->userScoreText = MakeText(rt, t, "Score", "", {250, 0}, {140, 100}, 48);
    entry->userScoreText->alignment = TextAlignment::MiddleRight;
    MakeImage(rt, t, "Star", "icon_star", {355, 0}, {56, 56});
    // Hidden while its texts are blank, so a row needs both filling and activating before it
    // shows.
    row->SetActive(false);
    return entry;
}

}  // namespace

LeaderboardPanel* BuildLeaderboardPanel(const ScreenContext& c) {
    const OnlinePanelFrame p = MakeOnlinePanel(c.runtime, c.canvas, "LeaderboardPanel", "Leaderboard");
    LeaderboardPanel* board = p.panel->AddComponent<LeaderboardPanel>();
    board->boxColor = kBox;
    for (int i = 0; i < kTopRows; ++i) {
        // Row 0 is centred at 330 and row 4 at 330 - 540 = -210. With a height of 120, the step of
        // 135 leaves 15 units between rows.
        board->rows.push_back(
            BuildEntry(c.runtime, p.frame, "Row" + std::to_string(i), 330.0f - 135.0f * static_cast<float>(i)));
    }
    // Its top edge at -360 lies 90 units below the last top row, which sets it apart from them.
    board->ownRow = BuildEntry(c.runtime, p.frame, "OwnRow", -420);
    board->messageText = MakeText(c.runtime, p.frame, "Message", "", {0, 100}, {760, 140}, 52);
    p.close->onClick().AddListener([board] { board->OnClose(); });
    return board;
}

}  // namespace tabby
