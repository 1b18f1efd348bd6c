/*
 * Runs the screen builders in turn on one shared context.
 */
#include "scene/screens/screens.h"

#include "scene/screens/online_panels.h"

namespace tabby {

void BuildScreens(const ScreenContext& context) {
    BuildStartScreen(context);
    BuildPackMenu(context);
    BuildLevelSelect(context);
    BuildPlayScreen(context);
    BuildBanner(context);
    BuildWinPanel(context);
    BuildPackCompletePanel(context);
    BuildGameCompleteScreen(context);
    BuildRatingPrompt(context);
    BuildPausePanel(context);
    BuildShopPanel(context);
    BuildRewardPanel(context);
    BuildLeavePrompt(context);
    // Must follow the start screen and the pause panel: it adds buttons to objStart and to
    // objPauseStartGame, which BuildPausePanel sets.
    BuildOnlinePanels(context);
    BuildCoinFlight(context);
    BuildFadeOverlay(context);
}

}  // namespace tabby
