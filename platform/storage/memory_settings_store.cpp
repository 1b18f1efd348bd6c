/*
 * Typed settings live in one sorted map of variants, and every access goes through it by key. The
 * three getters share one lookup that checks both presence and type and hand back the caller's
 * fallback when either fails; the three setters meet in Put, which replaces value and type
 * together. Nothing is written to storage here: Flush only counts its calls.
 */
#include "platform/storage/memory_settings_store.h"

namespace tabby {
namespace {

// Null both for a missing key and for one holding another type, because get_if checks the
// variant's current alternative. After SetInt("a", 3), GetFloat("a", 1) therefore answers 1, with
// no conversion. The pointer refers into the map, so it must be used before the entry is changed
// or erased.
template <class T>
const T* Typed(const std::map<std::string, MemorySettingsStore::Value, std::less<>>& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int MemorySettingsStore::GetInt(std::string_view key, int fallback) const {
    const int* v = Typed<int>(values_, key);
    return v ? *v : fallback;
}

float MemorySettingsStore::GetFloat(std::string_view key, float fallback) const {
    const float* v = Typed<float>(values_, key);
    return v ? *v : fallback;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* v = Typed<std::string>(values_, key);
    return v ? *v : std::string(fallback);
}

// Looks up by view first, so overwriting an existing setting builds no key string; one is made
// only for a new key.
void MemorySettingsStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

void MemorySettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void MemorySettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void MemorySettingsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// True whatever the type, so a getter of another type can still answer its fallback for this key.
bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemorySettingsStore::DeleteAll() { values_.clear(); }

Result<void> MemorySettingsStore::Flush() {
    ++flushes_;
    return {};
}

}  // namespace tabby
