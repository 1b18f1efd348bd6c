#pragma once
// The authored screens and panels of the play scene, one builder each. Every builder makes
// its objects under the scene's canvas and fills in the controllers' fields that refer to them.

namespace tabby {

class ManagerCanvas;
class ManagerMusic;
class ManagerShop;
class Runtime;
class Transform;

// How long the "Perfect!" banner plays; the cat celebrates on the full board as long.
inline constexpr float kPerfectBannerSeconds = 1.2f;

struct ScreenContext {
    Runtime& runtime;
    Transform* canvas;  // the UI root
    ManagerCanvas& screens;
    ManagerShop& wallet;
    ManagerMusic& music;
};

void BuildStartScreen(const ScreenContext& context);
void BuildPackMenu(const ScreenContext& context);
void BuildLevelSelect(const ScreenContext& context);
void BuildPlayScreen(const ScreenContext& context);
void BuildBanner(const ScreenContext& context);
void BuildWinPanel(const ScreenContext& context);
void BuildPackCompletePanel(const ScreenContext& context);
void BuildGameCompleteScreen(const ScreenContext& context);
void BuildRatingPrompt(const ScreenContext& context);
void BuildPausePanel(const ScreenContext& context);
void BuildShopPanel(const ScreenContext& context);
void BuildRewardPanel(const ScreenContext& context);
void BuildLeavePrompt(const ScreenContext& context);
void BuildCoinFlight(const ScreenContext& context);
void BuildFadeOverlay(const ScreenContext& context);

// All of the above in drawing order, lowest first.
void BuildScreens(const ScreenContext& context);

// The sound sources of ManagerMusic, as its children.
void BuildAudioSources(Runtime& runtime, ManagerMusic& music);

}  // namespace tabby
