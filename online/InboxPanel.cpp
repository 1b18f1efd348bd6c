/*
 * Keeps a local copy of the mailbox, shows as much of it as the rows can hold, and pays out a
 * message when its row is tapped. Loading replaces the whole copy; opening removes one entry from
 * it, and both then call Fill() to rebuild the rows. ids_ links a row number to a message id, so
 * it has to be rebuilt whenever mail_ changes. The list of granted ids lives in the settings
 * store, not in the panel, and so outlasts it.
 */
#include "online/InboxPanel.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "flow/ManagerCanvas.h"
#include "host/debug_log.h"
#include "host/game_object.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "host/ui_graphics.h"
#include "online/MyKilnManager.h"
#include "online/coin_grant.h"

namespace tabby {
namespace {

std::vector<std::string> ReadGranted(const SettingsStore& store, DebugLog& log) {
    const std::string text = store.GetString(InboxPanel::kGrantedKey, "[]");
    // With exceptions off, text that fails to parse gives a discarded value, which is not an array
    // and so takes the error branch below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::vector<std::string> ids;
    if (!list.is_array()) {
        log.LogError(std::string("The granted messages list is damaged: ") + text);
        return ids;
    }
    for (const auto& id : list) {
        if (id.is_string()) ids.push_back(id.get<std::string>());
    }
    return ids;
}

void WriteGranted(SettingsStore& store, const std::vector<std::string>& ids) {
    store.SetString(InboxPanel::kGrantedKey, nlohmann::json(ids).dump());
}

}  // namespace

void InboxPanel::Show() {
    mail_.clear();
    Fill();
    OpenAndLoad([this] { Load(); }, "The inbox cannot be reached now.");
}

void InboxPanel::Load() {
    ObjectRef panel = gameObject()->Ref();
    MyKilnManager::Instance->CheckMail([panel, this](const std::optional<std::map<std::string, std::string>>& mail) {
        if (panel.get() == nullptr) return;
        // No map at all means the read failed; an empty map means the mailbox was read and holds
        // nothing.
        if (!mail) return Say("The inbox cannot be reached now.");
        mail_ = *mail;
        Fill();
        Say(mail->empty() ? "No messages." : "");
    });
}

void InboxPanel::Fill() {
    ids_.clear();
    // The map is sorted by id, which fixes the row order. Messages beyond the last row wait: with
    // 3 rows and 5 messages, opening one brings the fourth into view.
    for (const auto& [id, content] : mail_) {
        if (ids_.size() == rows.size()) break;
        ids_.push_back(id);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool used = i < ids_.size();
        rows[i].root->SetActive(used);
        if (!used) continue;
        const MailContent content = ParseMailContent(mail_[ids_[i]]);
        rows[i].text->text = content.text;
        rows[i].coins->text = content.coins > 0 ? "+" + std::to_string(content.coins) : "";
    }
}

void InboxPanel::OnClickOpen(int row) {
    // Without a ManagerCanvas the coins could not be added, so the message is left unopened rather
    // than deleted unpaid.
    if (row < 0 || static_cast<std::size_t>(row) >= ids_.size() || MyKilnManager::Instance == nullptr ||
        ManagerCanvas::Instance == nullptr) {
        return;
    }
    const std::string id = ids_[static_cast<std::size_t>(row)];
    const MailContent content = ParseMailContent(mail_[id]);
    std::string said = content.text;
    if (content.coins > 0) {
        SettingsStore& store = runtime().services().Get<SettingsStore>();
        std::vector<std::string> granted = ReadGranted(store, runtime().log());
        // A message whose id is already listed still shows its text and is deleted again, but adds
        // no coins.
        if (std::find(granted.begin(), granted.end(), id) == granted.end()) {
            granted.push_back(id);
            // The id must be in the store before the coins are added, because the flush in the
            // next call is what saves it.
            WriteGranted(store, granted);
            // Adds the coins and flushes the store: the id and the coins land together.
            ManagerCanvas::Instance->SetTextHintPlus(content.coins);
            said += "\nYou got " + std::to_string(content.coins) + " coins!";
        }
    }
    MyKilnManager::Instance->DeleteMail({id});
    // Gone from the list at once; a failed deletion brings it back on a later load, granted already.
    mail_.erase(id);
    Fill();
    Say(std::move(said));
}

}  // namespace tabby
