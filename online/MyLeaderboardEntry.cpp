/*
 * Shows one leaderboard row by writing given values straight into its images and texts. The
 * setters are independent and can be called in any order, but they use their references without a
 * null test, so these must be set first.
 */
#include "online/MyLeaderboardEntry.h"

#include <string>

#include "host/game_object.h"
#include "host/ui_graphics.h"

namespace tabby {

void MyLeaderboardEntry::SetUserPictureSprite(std::string_view picture) { userPictureImage->sprite = picture; }

void MyLeaderboardEntry::SetUserPosition(int position) {
    userPositionText->text = std::to_string(position);
    // The first three places also colour the box. Position 4 changes only the number and leaves
    // the colour as it was.
    switch (position) {
        case 1: userPositionBox->color = golden; break;
        case 2: userPositionBox->color = silver; break;
        case 3: userPositionBox->color = bronze; break;
        default: break;
    }
}

void MyLeaderboardEntry::SetFlat(std::string_view picture) { imgFlat->sprite = picture; }
void MyLeaderboardEntry::SetUserName(std::string_view name) { userNameText->text = name; }
void MyLeaderboardEntry::SetUserScore(std::string_view score) { userScoreText->text = score; }

// Points each reference at the matching component of the copied row; otherwise the copy's setters
// would write into the row it was made from. A new component reference must be added here too.
void MyLeaderboardEntry::OnCopied(const CopyMap& map) {
    userPictureImage = map.RemapComponent(userPictureImage);
    userPositionBox = map.RemapComponent(userPositionBox);
    imgFlat = map.RemapComponent(imgFlat);
    userPositionText = map.RemapComponent(userPositionText);
    userNameText = map.RemapComponent(userNameText);
    userScoreText = map.RemapComponent(userScoreText);
}

}  // namespace tabby
