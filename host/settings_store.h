#pragma once
// The persistent settings store: integers, floats and strings by key. A key holds one value
// of one type; reading it as another type gives the fallback. Writes take effect for readers
// at once and reach storage when Flush succeeds.

#include <string>
#include <string_view>

#include "common/result.h"

namespace tabby {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Commits every write so far; on failure the writes stay pending for the next Flush.
    virtual Result<void> Flush() = 0;
};

}  // namespace tabby
