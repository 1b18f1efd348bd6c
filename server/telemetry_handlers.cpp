// Remote settings (public) and analytics events (from logged-in players).
#include <limits>

#include "server/api_error.h"
#include "server/replies.h"
#include "server/routes.h"

namespace tabby::server {

void AddTelemetryRoutes(Router& router, ServiceContext& context) {
    // Unlike the other two handlers this one touches no storage, and it alone passes
    // Work::kInMemory.
    router.Add("GET", "/v1/health", Access::kPublic, [](Call&) { return Reply({{"ok", true}}); }, Work::kInMemory);
    router.Add("POST", "/v1/remote-settings/get", Access::kPublic, [&](Call&) {
        nlohmann::json settings = nlohmann::json::object();
        for (const auto& [key, value] : context.storage.RemoteSettings()) settings[key] = value;
        return Reply({{"settings", settings}});
    });
    router.Add("POST", "/v1/analytics/events", Access::kPlayer, [&](Call& call) {
        // One clock reading serves the whole call: it is the fallback time of each event sent
        // without one, and it picks the UTC day whose name limit applies.
        int64_t now = context.Now();
        std::vector<AnalyticsEvent> events;
        for (const Fields& event : call.fields.ObjectList("events")) {
            events.push_back({event.Key("name"),
                              event.OptionalInteger("time", 0, std::numeric_limits<int64_t>::max()).value_or(now)});
        }
        size_t max_names = context.options.limits.max_event_names_per_day;
        // The batch is recorded whole or not at all. With a limit of 50 and 49 names already sent
        // today, a call bringing two new names is refused, and neither is kept.
        if (!context.storage.AddEvents(call.player, events, max_names, now)) {
            throw ApiError(ErrorCode::kTooLarge,
                           "a player sends at most " + std::to_string(max_names) + " distinct event names a day");
        }
        // Counts events, not distinct names: three events sharing a name answer 3.
        return Reply({{"recorded", events.size()}});
    });
}

}  // namespace tabby::server
