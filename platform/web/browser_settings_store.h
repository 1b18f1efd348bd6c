#pragma once
// The settings store of the web build: values in memory, written whole to the browser's
// localStorage at every flush (as one JSON document), read back at start. A value that cannot
// be read is kept aside under its own key, never overwritten, and the game starts afresh.

#include <string>

#include "common/result.h"
#include "platform/storage/memory_settings_store.h"

namespace tabby {

class BrowserSettingsStore : public MemorySettingsStore {
public:
    // Reads the stored document; an error says why it was set aside (the store is empty then).
    Result<void> Load();
    Result<void> Flush() override;

    static constexpr const char* kKey = "tabby.settings";
    static constexpr const char* kSetAsideKey = "tabby.settings.unreadable";
};

// The stored document, and back; Parse leaves `store` alone when the text is not one.
std::string SettingsDocument(const MemorySettingsStore& store);
Result<void> ParseSettingsDocument(const std::string& text, MemorySettingsStore& store);

// localStorage through the page; false when the browser refused the write.
bool BrowserStorageSave(const std::string& key, const std::string& value);
std::optional<std::string> BrowserStorageLoad(const std::string& key);

}  // namespace tabby
