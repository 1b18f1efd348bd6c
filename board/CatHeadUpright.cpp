/*
 * Gives each skin the negative of the head's local angle, so 90 and -90 cancel out.
 */
#include "board/CatHeadUpright.h"

#include "host/runtime.h"

namespace tabby {

void CatHeadUpright::OnUpdate() {
    Transform* head = transform();
    const float angle = head->localEulerAngles().z;
    for (int i = 0; i < head->childCount(); ++i) head->GetChild(i)->SetLocalEulerAngles({0, 0, -angle});
}

}  // namespace tabby
