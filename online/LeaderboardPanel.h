#pragma once
// The leaderboard panel: the top rows of the star-total board and the player's own row and
// position. Positions are shown counting from 1 (the backend counts from 0).

#include <string>
#include <vector>

#include "host/math.h"
#include "online/OnlinePanel.h"

namespace tabby {

class MyLeaderboardEntry;

class LeaderboardPanel : public OnlinePanel {
public:
    // Authored.
    std::vector<MyLeaderboardEntry*> rows;  // the top of the board, first place first
    MyLeaderboardEntry* ownRow = nullptr;
    Color boxColor;  // the position box below the top three

    void Show();

private:
    void Load();
    void Put(MyLeaderboardEntry& row, int backendPosition, const std::string& name, int value);
};

}  // namespace tabby
