#pragma once
// The facade's objects in the play scene: API (kept across reloads) with its addresses,
// and FBAPI.

#include <string>

namespace tabby {

class Runtime;

// The store and more-games addresses; the app may set them from its settings.
struct ServiceLinks {
    std::string packageId = "com.tabbytrail.game";
    std::string storeAppUrl = "tabbytrail-store://details";
    std::string storeWebUrl = "https://store.tabbytrail.example/details";
    std::string moreGamesUrl = "https://tabbytrail.example/more-games";
};

void BuildServicesObjects(Runtime& runtime, const ServiceLinks& links);

}  // namespace tabby
