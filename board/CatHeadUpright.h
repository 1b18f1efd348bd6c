#pragma once
// On the cat head: the head object turns to the direction of the last move, and the paths
// and the tests read that turn, but a face must never be drawn upside down or on its side.
// Every frame this turns each skin's picture back by the head's angle, so the face stays
// upright while the head goes in any direction.

#include "host/component.h"

namespace tabby {

class CatHeadUpright : public UpdatingComponent {
protected:
    void OnUpdate() override;
};

}  // namespace tabby
