#pragma once
// Values the game's operators can change without a new build ("timeReward", the cool-down of
// the rewarded-video offer), read by key with a default. An implementation tells its update
// listeners on the main thread, after the new values have become readable.

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tabby {

class RemoteSettings {
public:
    using ListenerId = int;

    RemoteSettings() = default;
    RemoteSettings(const RemoteSettings&) = delete;
    RemoteSettings& operator=(const RemoteSettings&) = delete;
    virtual ~RemoteSettings() = default;

    // The value under `key`, or `defaultValue` when the settings hold none.
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;

    // A listener is called after every update until it is removed; removing is how a
    // component that goes away (a reloaded scene) stops being called.
    ListenerId AddUpdateListener(std::function<void()> listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void RemoveUpdateListener(ListenerId id) {
        auto gone = std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
        listeners_.erase(gone, listeners_.end());
    }
    std::size_t listenerCount() const { return listeners_.size(); }

protected:
    void NotifyUpdated() {
        // A listener may remove itself (or others) while we walk: walk a copy.
        auto listeners = listeners_;
        for (auto& listener : listeners) listener.second();
    }

private:
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace tabby
