/*
 * Keeps int, float and string settings in a map that subclasses share: they can fill it directly
 * when loading and override the setters or Flush to save it. Reads need no override, since they
 * are answered from the map.
 */
#pragma once
// A settings store held in memory only (tests, and the cache of the file-backed store).

#include <map>
#include <string>
#include <variant>

#include "host/settings_store.h"

namespace tabby {

class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    Result<void> Flush() override;

    int flushCount() const { return flushes_; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

protected:
    // Adds or replaces without any change tracking; a subclass that tracks changes does so in its
    // own setters.
    void Put(std::string_view key, Value value);
    // The transparent comparator std::less<> is what lets find take a string_view without building
    // a string.
    std::map<std::string, Value, std::less<>> values_;
    int flushes_ = 0;
};

}  // namespace tabby
