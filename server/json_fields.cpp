/*
 * Parses a request body into a JSON object and reads typed, size-checked values out of it,
 * throwing ApiError at the first problem. The Optional readers ask Find first and then hand over
 * to their required counterpart, so both forms apply the same checks. Collections are counted
 * before their entries are looked at. Values are handed out as copies, except in ObjectList, whose
 * results keep pointing into the parsed body.
 */
#include "server/json_fields.h"

#include <algorithm>
#include <set>

#include "server/api_error.h"

namespace tabby::server {

namespace {

using nlohmann::json;

// Being [[noreturn]], it lets callers use a value straight after a failed check without an else
// branch. "max_count" and "is out of range" give "'max_count' is out of range".
[[noreturn]] void Fail(ErrorCode code, std::string_view what, std::string_view problem) {
    throw ApiError(code, "'" + std::string(what) + "' " + std::string(problem));
}

// The size is in bytes, not characters: 100 two-byte letters count as 200. Exactly max_bytes still
// passes.
void CheckText(std::string_view what, std::string_view text, size_t max_bytes) {
    if (text.size() > max_bytes) {
        Fail(ErrorCode::kTooLarge, what, "is longer than " + std::to_string(max_bytes) + " bytes");
    }
}

// Called before the entries are read, so an oversized collection costs no per-entry work. With the
// default limit 64 entries pass and 65 are refused.
void CheckCount(std::string_view what, size_t count, const Limits& limits) {
    if (count == 0) Fail(ErrorCode::kInvalidValue, what, "is empty");
    if (count > limits.max_keys_per_request) {
        Fail(ErrorCode::kTooLarge, what,
             "has more than " + std::to_string(limits.max_keys_per_request) + " entries");
    }
}

}  // namespace

// The parser refuses text that is not UTF-8, so every string read later is valid.
json ParseBody(std::string_view body) {
    // The parser would reject empty text; reading it as {} lets a route without required fields be
    // called with no body.
    if (body.empty()) return json::object();
    // The parser would stop at a NUL and take what came before it as the whole body.
    if (body.find('\0') != std::string_view::npos) throw ApiError(ErrorCode::kBadJson, "the body contains a NUL byte");
    // With exceptions turned off, bad input comes back as a discarded value, so the caller sees an
    // ApiError and not the library's own exception type.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) throw ApiError(ErrorCode::kBadJson, "the body is not valid JSON");
    if (!parsed.is_object()) throw ApiError(ErrorCode::kBadJson, "the body must be a JSON object");
    return parsed;
}

void CheckKey(std::string_view what, std::string_view key, const Limits& limits) {
    if (key.empty()) Fail(ErrorCode::kInvalidValue, what, "is empty");
    CheckText(what, key, limits.max_key_length);
}

// An explicit null counts as absent, so {"start": null} behaves like {}. The pointer leads into
// object_ and is valid only while the parsed body lives.
const json* Fields::Find(const char* name) const {
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

const json& Fields::Require(const char* name) const {
    const json* value = Find(name);
    if (!value) Fail(ErrorCode::kMissingField, name, "is missing");
    return *value;
}

const json& Fields::RequireObject(const char* name) const {
    const json& value = Require(name);
    if (!value.is_object()) Fail(ErrorCode::kWrongType, name, "must be an object");
    return value;
}

std::string Fields::Key(const char* name) const {
    const json& value = Require(name);
    if (!value.is_string()) Fail(ErrorCode::kWrongType, name, "must be a string");
    const std::string& text = value.get_ref<const std::string&>();
    CheckKey(name, text, limits_);
    return text;
}

// Only an absent or null field gives nullopt. One that is present but empty, too long or not a
// string still throws.
std::optional<std::string> Fields::OptionalKey(const char* name) const {
    if (!Find(name)) return std::nullopt;
    return Key(name);
}

std::string Fields::Text(const char* name, size_t max_bytes) const {
    const json& value = Require(name);
    if (!value.is_string()) Fail(ErrorCode::kWrongType, name, "must be a string");
    const std::string& text = value.get_ref<const std::string&>();
    CheckText(name, text, max_bytes);
    return text;
}

std::optional<std::string> Fields::OptionalText(const char* name, size_t max_bytes) const {
    if (!Find(name)) return std::nullopt;
    return Text(name, max_bytes);
}

// Both ends of the range are inclusive. A number written as 5.0 is parsed as floating point and
// refused as the wrong type.
int64_t Fields::Integer(const char* name, int64_t min, int64_t max) const {
    const json& value = Require(name);
    if (!value.is_number_integer()) Fail(ErrorCode::kWrongType, name, "must be an integer");
    // Compared as unsigned first, because a number above the int64_t range would turn negative in
    // the conversion below: 18446744073709551615 would become -1 and pass any range that includes
    // -1.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max)) {
        Fail(ErrorCode::kInvalidValue, name, "is out of range");
    }
    int64_t number = value.get<int64_t>();
    if (number < min || number > max) Fail(ErrorCode::kInvalidValue, name, "is out of range");
    return number;
}

std::optional<int64_t> Fields::OptionalInteger(const char* name, int64_t min, int64_t max) const {
    if (!Find(name)) return std::nullopt;
    return Integer(name, min, max);
}

bool Fields::Bool(const char* name, bool fallback) const {
    const json* value = Find(name);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(ErrorCode::kWrongType, name, "must be true or false");
    return value->get<bool>();
}

std::map<std::string, std::string> Fields::TextMap(const char* name) const {
    const json& value = RequireObject(name);
    CheckCount(name, value.size(), limits_);
    std::map<std::string, std::string> out;
    for (const auto& [key, item] : value.items()) {
        // A bad value is reported by its full path, such as 'data.gold'. A bad key is reported
        // under the field name alone, so an overlong key is not echoed back.
        std::string what = std::string(name) + "." + key;
        CheckKey(name, key, limits_);
        if (!item.is_string()) Fail(ErrorCode::kWrongType, what, "must be a string");
        const std::string& text = item.get_ref<const std::string&>();
        CheckText(what, text, limits_.max_value_bytes);
        out.emplace(key, text);
    }
    return out;
}

std::map<std::string, double> Fields::NumberMap(const char* name) const {
    const json& value = RequireObject(name);
    CheckCount(name, value.size(), limits_);
    std::map<std::string, double> out;
    for (const auto& [key, item] : value.items()) {
        CheckKey(name, key, limits_);
        if (!item.is_number()) Fail(ErrorCode::kWrongType, std::string(name) + "." + key, "must be a number");
        // Whole numbers are accepted too and converted; beyond 2^53 they may be rounded.
        out.emplace(key, item.get<double>());
    }
    return out;
}

std::vector<std::string> Fields::KeyList(const char* name) const {
    const json& value = Require(name);
    if (!value.is_array()) Fail(ErrorCode::kWrongType, name, "must be an array of strings");
    CheckCount(name, value.size(), limits_);
    // Only detects repeats, while `out` keeps the order of first appearance: ["b", "a", "b"] gives
    // ["b", "a"]. Repeats still count towards the entry limit, which was checked on the list as
    // sent.
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const json& item : value) {
        if (!item.is_string()) Fail(ErrorCode::kWrongType, name, "must be an array of strings");
        const std::string& key = item.get_ref<const std::string&>();
        CheckKey(name, key, limits_);
        if (seen.insert(key).second) out.push_back(key);
    }
    return out;
}

std::optional<std::vector<std::string>> Fields::OptionalKeyList(const char* name) const {
    if (!Find(name)) return std::nullopt;
    return KeyList(name);
}

std::vector<Fields> Fields::ObjectList(const char* name) const {
    const json& value = Require(name);
    if (!value.is_array()) Fail(ErrorCode::kWrongType, name, "must be an array of objects");
    CheckCount(name, value.size(), limits_);
    std::vector<Fields> out;
    for (const json& item : value) {
        if (!item.is_object()) Fail(ErrorCode::kWrongType, name, "must be an array of objects");
        // Holds a reference to the item, not a copy, so the parsed body must outlive the returned
        // list.
        out.emplace_back(item, limits_);
    }
    return out;
}

}  // namespace tabby::server
