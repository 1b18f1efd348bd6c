/*
 * Fills a fixed set of rows from two separate backend requests, one for the top of the board and
 * one for the player's own place. Show() hides every row first, so nothing from an earlier opening
 * is seen while the answers are under way. The two answers may come in either order, since one
 * touches only the list and the other only the own row. Each callback checks that the panel still
 * exists before using it.
 */
#include "online/LeaderboardPanel.h"

#include <string>

#include "host/game_object.h"
#include "host/ui_graphics.h"
#include "online/MyConstants.h"
#include "online/MyKilnManager.h"
#include "online/MyLeaderboardEntry.h"

namespace tabby {

void LeaderboardPanel::Show() {
    for (MyLeaderboardEntry* row : rows) row->gameObject()->SetActive(false);
    ownRow->gameObject()->SetActive(false);
    OpenAndLoad([this] { Load(); }, "The leaderboard cannot be reached now.");
}

void LeaderboardPanel::Load() {
    ObjectRef panel = gameObject()->Ref();
    MyKilnManager::Instance->GetLeaderboard(
        MyConstants::LeaderboardName, /*friendsOnly=*/false, static_cast<int>(rows.size()),
        [panel, this](const std::vector<LeaderboardRow>& page) {
            if (panel.get() == nullptr) return;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // A page shorter than the list leaves the remaining rows hidden: 3 entries for 10
                // rows show rows 0 to 2.
                rows[i]->gameObject()->SetActive(i < page.size());
                if (i >= page.size()) continue;
                // The player's own entry is recognised by id, so that it reads "You" when it has
                // no display name.
                const bool mine = page[i].playerId == MyKilnManager::Instance->KilnUserId();
                Put(*rows[i], page[i].position, mine && page[i].displayName.empty() ? "You" : page[i].displayName,
                    page[i].statValue);
            }
            Say(page.empty() ? "No scores yet." : "");
        },
        [panel, this](const BackendError&) {
            if (panel.get() != nullptr) Say("The leaderboard cannot be reached now.");
        });
    // The own row appears only once this answer arrives; until then it stays hidden from Show().
    MyKilnManager::Instance->GetPositionLB(MyConstants::LeaderboardName,
                                           [panel, this](const std::string& name, int position, int value) {
                                               if (panel.get() == nullptr) return;
                                               ownRow->gameObject()->SetActive(true);
                                               Put(*ownRow, position, name.empty() ? "You" : name, value);
                                           });
}

void LeaderboardPanel::Put(MyLeaderboardEntry& row, int backendPosition, const std::string& name, int value) {
    // A reused row keeps its tint for places past the third: start from the plain box.
    row.userPositionBox->color = boxColor;
    row.SetUserPosition(backendPosition + 1);
    // Both callers have already turned the player's own empty name into "You", so an empty name
    // here belongs to someone else.
    row.SetUserName(name.empty() ? "Player" : name);
    row.SetUserScore(std::to_string(value));
}

}  // namespace tabby
