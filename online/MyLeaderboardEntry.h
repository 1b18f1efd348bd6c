#pragma once
// One row of a leaderboard: picture, position box (gold, silver and bronze for the top
// three), country flag, name and score. Every field is authored.

#include <string>
#include <string_view>

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class Image;
class Text;

class MyLeaderboardEntry : public Component {
public:
    Image* userPictureImage = nullptr;
    Image* userPositionBox = nullptr;
    Image* imgFlat = nullptr;
    Text* userPositionText = nullptr;
    Text* userNameText = nullptr;
    Text* userScoreText = nullptr;
    Color golden;
    Color silver;
    Color bronze;

    void SetUserPictureSprite(std::string_view picture);
    void SetUserPosition(int position);
    void SetFlat(std::string_view picture);
    void SetUserName(std::string_view name);
    void SetUserScore(std::string_view score);

protected:
    void OnCopied(const CopyMap& map) override;
};

}  // namespace tabby
