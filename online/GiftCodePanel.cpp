#include "online/GiftCodePanel.h"

#include <utility>

#include "flow/ManagerCanvas.h"
#include "host/game_object.h"
#include "host/text_field.h"
#include "host/ui_graphics.h"
#include "online/MyKilnManager.h"
#include "online/coin_grant.h"

namespace tabby {

void GiftCodePanel::Show() {
    Say("");
    gameObject()->SetActive(true);
    if (codeField != nullptr) codeField->Focus();
}

void GiftCodePanel::OnClickRedeem() {
    if (redeeming_ || codeField == nullptr) return;
    const std::string code = codeField->text();
    if (code.empty()) return Say("Type a code first.");
    MyKilnManager* kiln = MyKilnManager::Instance;
    if (kiln == nullptr || !kiln->giftCodeData || !kiln->kilnListKeyGiftCode) {
        // Not loaded (offline, or the used codes could not be read): a login loads them.
        WhenLoggedIn([] {}, [] {});
        return Say("Gift codes cannot be checked right now. Try again soon.");
    }
    redeeming_ = true;
    codeField->Blur();
    Say("Checking...");
    // The answer may come after a scene reload has replaced this panel: the coins are still
    // granted, and only a panel that is still there shows the outcome.
    ObjectRef panel = gameObject()->Ref();
    const auto said = [panel](std::string text, bool redeemed) {
        auto* self = panel.get() != nullptr ? panel.get()->GetComponent<GiftCodePanel>() : nullptr;
        if (self == nullptr) return;
        self->redeeming_ = false;
        if (redeemed && self->codeField != nullptr) self->codeField->SetText("");
        self->Say(std::move(text));
    };
    kiln->CheckGiftCode(
        code,
        [said](const std::string& value) {
            if (const auto coins = ParseCoinGrant(value)) {
                if (ManagerCanvas::Instance != nullptr) ManagerCanvas::Instance->SetTextHintPlus(*coins);
                said("You got " + std::to_string(*coins) + " coins!", true);
            } else {
                said(value, true);
            }
        },
        [said] { said("This code cannot be used.", false); });
}

}  // namespace tabby
