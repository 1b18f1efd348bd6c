/*
 * Serves float settings from a map that Reload replaces as a whole. Reload checks the file's size,
 * reads it and passes the text to ParseRemoteSettings, which fills a separate map. That map
 * reaches values_ after every entry has passed, so one bad entry keeps the earlier values in
 * force.
 */
#include "platform/remote_settings/local_remote_settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tabby {

float LocalRemoteSettings::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

Result<void> LocalRemoteSettings::Reload() {
    std::error_code ec;
    // Having no file is a valid state: the old values are dropped and the listeners still hear of
    // it.
    if (!std::filesystem::exists(path_, ec)) {
        values_.clear();
        NotifyUpdated();
        return {};
    }
    auto size = std::filesystem::file_size(path_, ec);
    if (ec) return Error{"remote settings " + path_ + ": " + ec.message()};
    if (size > kMaxFileBytes) {
        return Error{"remote settings " + path_ + ": larger than " + std::to_string(kMaxFileBytes) + " bytes"};
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) return Error{"remote settings " + path_ + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = ParseRemoteSettings(text.str());
    if (!parsed) return Error{"remote settings " + path_ + ": " + parsed.error()};
    // Assigned before the listeners are told, so a GetFloat from a listener sees the new values.
    values_ = std::move(parsed).value();
    NotifyUpdated();
    return {};
}

Result<std::map<std::string, float, std::less<>>> ParseRemoteSettings(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return Error{"not JSON"};
    if (!json.is_object()) return Error{"not a JSON object of keys to numbers"};
    std::map<std::string, float, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_number()) return Error{"\"" + key + "\" is not a number"};
        double number = value.get<double>();
        // Checked as a double before narrowing: 1e39 is finite here but above the float limit of
        // about 3.4e38.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            return Error{"\"" + key + "\" is out of range"};
        }
        values.emplace(key, static_cast<float>(number));
    }
    return values;
}

}  // namespace tabby
