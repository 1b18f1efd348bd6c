/*
 * Copies the board's win flag to the animator of each active skin, writing only on a change; a
 * skin switched on later is brought up to date by the next update.
 */
#include "board/CatHeadMood.h"

#include "board/Manager.h"
#include "host/animator.h"
#include "host/game_object.h"

namespace tabby {

void CatHeadMood::OnUpdate() {
    const Manager* board = Manager::Instance;
    if (board == nullptr) return;
    const int happy = board->isWin ? 1 : 0;
    Transform* head = transform();
    for (int i = 0; i < head->childCount(); ++i) {
        GameObject* skin = head->GetChild(i)->gameObject();
        Animator* animator = skin->activeSelf() ? skin->GetComponent<Animator>() : nullptr;
        if (animator != nullptr && animator->GetInteger(kParameter) != happy) animator->SetInteger(kParameter, happy);
    }
}

}  // namespace tabby
