#pragma once
// The hint key of the "Tools" scene: every frame in which the H key goes down, the board
// prints the path drawn so far as a hint string (Manager::ReadHint) to the debug log, so a
// level author can record a solution by playing the level.

#include "host/component.h"
#include "host/input.h"

namespace tabby {

class Manager;

class HintKey : public UpdatingComponent {
public:
    static constexpr KeyCode kKey = KeyCode::H;
    Manager* board = nullptr;  // authored

protected:
    void OnUpdate() override;
};

}  // namespace tabby
