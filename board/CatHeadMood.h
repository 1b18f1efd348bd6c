#pragma once
// On the cat head: once the board is full the cat is happy. Every frame this tells the
// shown skin's animator whether the live level is solved (its integer "Happy", 1 or 0); the
// animator plays the happy frames from any state while it is 1.

#include "host/component.h"

namespace tabby {

class CatHeadMood : public UpdatingComponent {
public:
    static constexpr const char* kParameter = "Happy";

protected:
    void OnUpdate() override;
};

}  // namespace tabby
