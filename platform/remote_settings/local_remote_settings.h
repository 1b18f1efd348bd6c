#pragma once
// Remote settings read from a local JSON file, until the online backend serves them: an
// object of keys to numbers, e.g. {"timeReward": 120}. Without the file every key reads its
// default. A file that cannot be used is reported and leaves the values read before.

#include <map>
#include <string>

#include "common/result.h"
#include "host/remote_settings.h"

namespace tabby {

class LocalRemoteSettings : public RemoteSettings {
public:
    // Larger files are refused: the settings are a handful of numbers.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    explicit LocalRemoteSettings(std::string path) : path_(std::move(path)) {}

    float GetFloat(std::string_view key, float defaultValue) const override;

    // Reads the file again and tells the listeners. On an error nothing changes and nobody
    // is told.
    Result<void> Reload();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::map<std::string, float, std::less<>> values_;
};

// The values of a settings text, or why it is not one.
Result<std::map<std::string, float, std::less<>>> ParseRemoteSettings(const std::string& text);

}  // namespace tabby
