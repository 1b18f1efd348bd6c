#pragma once
// The online components' objects in the play scene: the backend manager and the saved-games
// adapter, both kept across reloads.

#include <string>

namespace tabby {

class Runtime;

// Authored values of the backend manager.
struct OnlineSettings {
    std::string kilnTitleId = "tabby";
    // The game switches it on; scenes built without a backend (tests, tools) stay offline.
    bool isAutoLoginDevice = false;
    std::string pictureEndpoint = "https://social.tabbytrail.example";
    std::string flagEndpoint = "https://flags.tabbytrail.example/";
};

void BuildOnlineObjects(Runtime& runtime, const OnlineSettings& settings);

}  // namespace tabby
