#pragma once
// Reads the fields of a JSON request object, checking presence, type and size, and
// throwing ApiError with the matching code. Handlers read every field before writing.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/limits.h"

namespace tabby::server {

// Empty text reads as {}; anything but a JSON object is "bad_json".
nlohmann::json ParseBody(std::string_view body);

class Fields {
public:
    Fields(const nlohmann::json& object, const Limits& limits) : object_(object), limits_(limits) {}

    // A non-empty identifier no longer than max_key_length.
    std::string Key(const char* name) const;
    std::optional<std::string> OptionalKey(const char* name) const;
    // Any UTF-8 text up to max_bytes (empty allowed).
    std::string Text(const char* name, size_t max_bytes) const;
    std::optional<std::string> OptionalText(const char* name, size_t max_bytes) const;
    int64_t Integer(const char* name, int64_t min, int64_t max) const;
    std::optional<int64_t> OptionalInteger(const char* name, int64_t min, int64_t max) const;
    bool Bool(const char* name, bool fallback) const;
    // {"key": "text", ...}: at least one entry, at most max_keys_per_request.
    std::map<std::string, std::string> TextMap(const char* name) const;
    // {"key": number, ...}, with the same count limits.
    std::map<std::string, double> NumberMap(const char* name) const;
    // ["key", ...]: at least one, at most max_keys_per_request, duplicates folded.
    std::vector<std::string> KeyList(const char* name) const;
    std::optional<std::vector<std::string>> OptionalKeyList(const char* name) const;
    // An array of objects, at most max_keys_per_request of them.
    std::vector<Fields> ObjectList(const char* name) const;

    const Limits& limits() const { return limits_; }

private:
    const nlohmann::json* Find(const char* name) const;
    const nlohmann::json& Require(const char* name) const;
    const nlohmann::json& RequireObject(const char* name) const;

    const nlohmann::json& object_;
    const Limits& limits_;
};

// Checks one identifier taken from a map key or list item.
void CheckKey(std::string_view what, std::string_view key, const Limits& limits);

}  // namespace tabby::server
