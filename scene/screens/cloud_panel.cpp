// The cloud panel: back the progress up to the backup account, or bring it back.
#include "host/button.h"
#include "host/runtime.h"
#include "online/CloudManager.h"
#include "scene/screens/online_panels.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

// The component sits on the panel itself, and the handlers capture its pointer, not the local
// frame struct, which is gone once this function returns.
CloudManager* BuildCloudPanel(const ScreenContext& c) {
    const OnlinePanelFrame p = MakeOnlinePanel(c.runtime, c.canvas, "CloudPanel", "Cloud");
    CloudManager* cloud = p.panel->AddComponent<CloudManager>();
    MakeImage(c.runtime, p.frame, "Cloud", "icon_cloud", {0, 280}, {200, 200});
    MakeText(c.runtime, p.frame, "Tip", "Keep your stars and coins in your backup account, and bring them to any device.",
             {0, 80}, {760, 200}, 48);
    // The two buttons are 150 high with centres 180 apart, at -130 and -310, which leaves a gap of
    // 30 between them.
    MakeButton(c.runtime, p.frame, "BtnSave", "button_wide", {0, -130}, {560, 150}, "Save")->onClick().AddListener(
        [cloud] { cloud->OnClickSaveData(); });
    MakeButton(c.runtime, p.frame, "BtnRestore", "button_wide_soft", {0, -310}, {560, 150}, "Restore")
        ->onClick()
        .AddListener([cloud] { cloud->OnClickLoadData(); });
    // The close button comes with the shared frame; the panel adds its own handler, so closing
    // goes through the component.
    p.close->onClick().AddListener([cloud] { cloud->OnClose(); });
    return cloud;
}

}  // namespace tabby
