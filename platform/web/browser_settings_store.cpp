/*
 * Converts the settings map to and from a JSON text and moves that text through the page's storage
 * functions. Flush serialises the complete map each time, so there is no tracking of single
 * changes. Load checks the whole text before it touches the store, and an unreadable text is
 * copied to a second key before the error is returned.
 */
#include "platform/web/browser_settings_store.h"

#include <nlohmann/json.hpp>

#include "platform/web/browser.h"

namespace tabby {

bool BrowserStorageSave(const std::string& key, const std::string& value) {
    return tabby_storage_save(key.data(), static_cast<int>(key.size()), value.data(), static_cast<int>(value.size())) != 0;
}

std::optional<std::string> BrowserStorageLoad(const std::string& key) {
    // The first call, with no buffer, only asks for the length; the second fills a string of that
    // size. A stored empty value has length 0 and comes back as an empty string, unlike a missing
    // one.
    const int length = tabby_storage_load(key.data(), static_cast<int>(key.size()), nullptr, 0);
    if (length < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(length), '\0');
    tabby_storage_load(key.data(), static_cast<int>(key.size()), value.data(), length);
    return value;
}

// Values are grouped by type because the reader needs to know which setter to use: int 3 goes
// under "ints" and float 3 under "floats", where the number alone could be ambiguous.
std::string SettingsDocument(const MemorySettingsStore& store) {
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    for (const auto& [key, value] : store.values()) {
        if (const int* i = std::get_if<int>(&value)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            floats[key] = *f;
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    return nlohmann::json{{"ints", ints}, {"floats", floats}, {"strings", strings}}.dump();
}

Result<void> ParseSettingsDocument(const std::string& text, MemorySettingsStore& store) {
    // With exceptions turned off, malformed text yields a discarded value, which is tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Error{"the stored settings are not a JSON object"};
    // Every member is checked before the first value is taken, so a bad one changes nothing.
    for (const char* part : {"ints", "floats", "strings"}) {
        // The contains test must come first, since indexing a const JSON object requires the key
        // to exist. An absent part is accepted as empty.
        if (doc.contains(part) && !doc[part].is_object()) return Error{std::string("\"") + part + "\" is not an object"};
    }
    const auto each = [&doc](const char* part, auto check) -> Result<void> {
        if (!doc.contains(part)) return {};
        for (const auto& [key, value] : doc[part].items()) {
            if (!check(value)) return Error{"the stored setting \"" + key + "\" has the wrong type"};
        }
        return {};
    };
    if (Result<void> r = each("ints", [](const nlohmann::json& v) { return v.is_number_integer(); }); !r.ok()) return r;
    // Whole numbers are accepted as floats, so 2 loads as 2.0, whereas 2.5 under "ints" is
    // rejected above.
    if (Result<void> r = each("floats", [](const nlohmann::json& v) { return v.is_number(); }); !r.ok()) return r;
    if (Result<void> r = each("strings", [](const nlohmann::json& v) { return v.is_string(); }); !r.ok()) return r;
    // Values are added to what the store already holds. A key found in several parts ends with the
    // type of the last one, as each setter replaces the entry.
    if (doc.contains("ints")) {
        for (const auto& [key, value] : doc["ints"].items()) store.SetInt(key, value.get<int>());
    }
    if (doc.contains("floats")) {
        for (const auto& [key, value] : doc["floats"].items()) store.SetFloat(key, value.get<float>());
    }
    if (doc.contains("strings")) {
        for (const auto& [key, value] : doc["strings"].items()) store.SetString(key, value.get<std::string>());
    }
    return {};
}

Result<void> BrowserSettingsStore::Load() {
    const std::optional<std::string> text = BrowserStorageLoad(kKey);
    if (!text) return {};  // a first visit
    if (Result<void> parsed = ParseSettingsDocument(*text, *this); !parsed.ok()) {
        // The copy is made now because the next Flush writes over kKey.
        BrowserStorageSave(kSetAsideKey, *text);
        return Error{parsed.error() + "; kept under " + kSetAsideKey + " and started afresh"};
    }
    return {};
}

Result<void> BrowserSettingsStore::Flush() {
    // The base call only counts the flush, so a refused write is counted too.
    MemorySettingsStore::Flush();
    if (!BrowserStorageSave(kKey, SettingsDocument(*this))) return Error{"the browser refused to store the settings"};
    return {};
}

}  // namespace tabby
