#include "board/TutorialPaw.h"

#include <algorithm>
#include <cmath>

#include "board/Manager.h"
#include "host/runtime.h"

namespace tabby {

namespace {
// The paw's toes touch the cell: its middle sits a little below and right of the point.
constexpr Vec2 kToesOffset{30, -42};
}  // namespace

void TutorialPaw::OnEnable() { time_ = 0; }

void TutorialPaw::OnUpdate() {
    Manager* board = Manager::Instance;
    if (board == nullptr || board->ListObjHint.empty()) return;
    const std::vector<GameObject*>& path = board->ListObjHint;
    const int moves = std::min(static_cast<int>(path.size()) - 1, kMaxMoves);
    const float cycle = 2 * kHoldSeconds + static_cast<float>(moves) * kMoveSeconds;
    time_ = std::fmod(time_ + runtime().time().deltaTime(), cycle);

    // Which move the paw is on and how far along it.
    const float sliding = std::clamp(time_ - kHoldSeconds, 0.0f, static_cast<float>(moves) * kMoveSeconds);
    const int move = std::min(static_cast<int>(sliding / kMoveSeconds), std::max(moves - 1, 0));
    const float along = moves == 0 ? 0 : std::min(sliding / kMoveSeconds - static_cast<float>(move), 1.0f);
    const Vec2 from = path[static_cast<std::size_t>(move)]->transform()->position().xy();
    const Vec2 to = path[static_cast<std::size_t>(std::min(move + 1, moves))]->transform()->position().xy();
    const Vec2 world{from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along};

    // World to the canvas, then to the overlay's own frame, whose origin is the canvas centre.
    const ScreenMapping mapping = runtime().mapping();
    const Vec2 canvas = mapping.ScreenToCanvas(mapping.WorldToScreen(world));
    const Vec2 size = mapping.canvasSize();
    transform()->SetLocalPosition({canvas.x - size.x / 2 + kToesOffset.x, canvas.y - size.y / 2 + kToesOffset.y, 0});
}

}  // namespace tabby
