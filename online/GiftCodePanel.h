#pragma once
// The gift-code panel: the player types a code and redeems it through the backend manager.
// A value "coins:N" grants N coins; any other value is shown to the player as it is.

#include "online/OnlinePanel.h"

namespace tabby {

class TextField;

class GiftCodePanel : public OnlinePanel {
public:
    // Authored.
    TextField* codeField = nullptr;

    void Show();
    void OnClickRedeem();

    bool redeeming() const { return redeeming_; }

private:
    bool redeeming_ = false;
};

}  // namespace tabby
