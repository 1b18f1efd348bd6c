/*
 * Forwards each press to the board, which must be set by then.
 */
#include "tools/hint_key/HintKey.h"

#include "board/Manager.h"
#include "host/runtime.h"

namespace tabby {

void HintKey::OnUpdate() {
    if (runtime().input().GetKeyDown(kKey)) board->ReadHint();
}

}  // namespace tabby
