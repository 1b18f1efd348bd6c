#pragma once
// On the intro overlay's paw: it shows the first moves on the board itself, pressing on the
// start cell, sliding along the level's stored solution cell by cell, resting at the end,
// and starting over, for as long as the overlay is up.

#include "host/component.h"

namespace tabby {

class TutorialPaw : public UpdatingComponent {
public:
    static constexpr float kHoldSeconds = 0.5f;  // on the start cell, and again at the end
    static constexpr float kMoveSeconds = 0.45f;  // from one cell to the next
    static constexpr int kMaxMoves = 6;           // a long solution is shown in its first moves

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float time_ = 0;
};

}  // namespace tabby
