// The mailbox: the player's publisher data, one message per key.
#include <utility>

#include "host/runtime.h"
#include "online/MyKilnManager.h"

namespace tabby {

void MyKilnManager::GetMail(std::function<void()> callback) {
    backend().GetPublisherData(kilnUserId_, [this, callback = std::move(callback)](BackendReply<TextMap> reply) {
        // Set on failure as well, so after a failed load CheckMail answers at once with an absent
        // list instead of asking again. The callback runs only after a successful load.
        isLoadedListMail = true;
        if (!reply.ok()) {
            runtime().log().Log("GetMail=" + reply.error->code);
            listMail.reset();
            return;
        }
        listMail = std::move(reply.value);
        runtime().log().Log("GetMail=" + std::to_string(listMail->size()));
        if (callback) callback();
    });
}

// The first load is waited for, and if it fails complete does not run. Later calls pass on the
// list in memory without a new request.
void MyKilnManager::CheckMail(std::function<void(const std::optional<TextMap>&)> complete) {
    if (!isLoadedListMail) {
        GetMail([this, complete = std::move(complete)] { complete(listMail); });
        return;
    }
    if (listMail) runtime().log().Log("GetMail=" + std::to_string(listMail->size()));
    complete(listMail);
}

void MyKilnManager::DeleteMail(std::vector<std::string> key) {
    // Copied before key is moved into the request, because the reply handler needs the ids. Local
    // messages are erased only once the backend confirms, and an id not in the list is ignored.
    std::vector<std::string> ids = key;
    backend().RemovePublisherData(std::move(key), [this, ids = std::move(ids)](BackendReply<Nothing> reply) {
        if (!reply.ok() || !listMail) return;
        for (const std::string& id : ids) listMail->erase(id);
    });
}

}  // namespace tabby
