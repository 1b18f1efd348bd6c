#pragma once
// The cloud panel's component: backs the progress counters up to the saved game "Data" and
// restores them. Its operations are bound to the panel's buttons.

#include <map>
#include <string>

#include "host/component.h"

namespace tabby {

class CloudManager : public Component {
public:
    // The last backup document built, key -> value, kept until the next save.
    std::map<std::string, int> listData;

    void Show();
    void OnClose();
    void OnClickSaveData();
    void OnClickLoadData();

    // The backup document of the current progress: compact JSON, members in a fixed order.
    std::string BuildBackupDocument();
    // Applies a restored document to the settings store, all of it or nothing, and reloads
    // "GamePlay" when it was applied. Used as the restore's completion.
    void ApplyBackup(bool success, const std::string& text);

private:
    void Toast(const char* text);
};

}  // namespace tabby
