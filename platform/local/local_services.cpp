#include "platform/local/local_services.h"

#include "host/runtime.h"
#include "platform/local/overlay_toast.h"

namespace tabby {

LocalServices::LocalServices(Runtime& runtime, const WallClock& clock, const LocalServicesOptions& options)
    : analytics_(options.dataDir + "/analytics.jsonl", clock),
      links_(options.linkOpener),
      video_(RewardedVideoSimulator::Create(runtime, options.video)),
      toast_(OverlayToast::Create(runtime)) {
    // Without a desktop opener the link is shown, so share and rate never fail silently.
    links_.SetFallback([toast = toast_](std::string_view url) { toast->Show(url, true); });
    Services& services = runtime.services();
    services.Provide<AnalyticsSink>(&analytics_);
    services.Provide<LinkOpener>(&links_);
    services.Provide<AdvertisingService>(video_);
    services.Provide<Toast>(toast_);
}

}  // namespace tabby
