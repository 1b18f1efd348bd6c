#pragma once
// A short sideways shake of the object it is on, then back to where it stood: the answer to a
// touch that is refused (a locked level, a cell out of the cat's reach). Runs on real time,
// so it also plays while the game clock is stopped.

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class Shake : public UpdatingComponent {
public:
    float seconds = 0.32f;
    float amplitude = 18;  // in the object's parent's units
    float wiggles = 3;     // full swings over the shake

    void Play();
    bool isShaking() const { return left_ > 0; }

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    Vec3 rest_;
    float left_ = 0;
};

}  // namespace tabby
