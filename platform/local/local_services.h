#pragma once
// The facade's platform services on a desktop or headless build, made and provided to the
// runtime in one go: analytics in the data folder, links through the desktop's opener, the
// rewarded-video simulator and on-screen toasts. There is no share sheet here, so sharing
// does nothing. Keep the object alive as long as the runtime.

#include <string>

#include "platform/local/file_analytics_sink.h"
#include "platform/local/rewarded_video_simulator.h"
#include "platform/local/system_link_opener.h"

namespace tabby {

class OverlayToast;
class Runtime;
class WallClock;

struct LocalServicesOptions {
    std::string dataDir;  // analytics go to <dataDir>/analytics.jsonl
    RewardedVideoSimulator::Options video;
    std::string linkOpener = "xdg-open";
};

class LocalServices {
public:
    LocalServices(Runtime& runtime, const WallClock& clock, const LocalServicesOptions& options);

    FileAnalyticsSink& analytics() { return analytics_; }
    SystemLinkOpener& links() { return links_; }
    RewardedVideoSimulator& video() { return *video_; }
    OverlayToast& toast() { return *toast_; }

private:
    FileAnalyticsSink analytics_;
    SystemLinkOpener links_;
    RewardedVideoSimulator* video_;
    OverlayToast* toast_;
};

}  // namespace tabby
