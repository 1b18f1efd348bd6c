/*
 * Fits the live level into the play area by measuring the box around its cells in board units,
 * then setting the board's scale and position from it. Without a board, a camera or a level with
 * cells, nothing changes.
 */
#include "board/BoardFraming.h"

#include <algorithm>

#include "board/Manager.h"
#include "host/camera.h"
#include "host/runtime.h"
#include "host/screen_mapping.h"

namespace tabby {

void BoardFraming::FrameLiveLevel() {
    const Manager* board = gameObject()->GetComponent<Manager>();
    const Camera* camera = runtime().mainCamera();
    if (board == nullptr || camera == nullptr || board->transParrentLevel == nullptr ||
        board->transParrentLevel->childCount() == 0) {
        return;
    }
    const Transform& level = *board->transParrentLevel->GetChild(0);
    if (level.childCount() == 0) return;
    const float cameraSize = camera->orthographicSize;
    Transform* root = transform();
    const Vec3 rootScale = root->localScale();
    // The outline in the board's own units, where a cell is one unit wide.
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (int i = 0; i < level.childCount(); ++i) {
        // Measured in the board's own space, so the scale left by the previous level does not
        // affect the result.
        const Vec3 p = root->InverseTransformPoint(level.GetChild(i)->position());
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // The positions are cell centres, so half a cell is added at each side.
    const float columns = high.x - low.x + 1, rows = high.y - low.y + 1;
    const float worldPerCanvas = 2 * cameraSize / kCanvasHeight;
    // The tightest limit wins: with the default sizes, 4 columns would allow 960 / 4 = 240 but are
    // held to 210, while 8 columns get 120.
    const float scale = std::min({largestCell * worldPerCanvas, 2 * halfWidth * worldPerCanvas / columns,
                                  2 * halfHeight * worldPerCanvas / rows});
    const Vec2 middle{(low.x + high.x) / 2, (low.y + high.y) / 2};
    const Vec3 at = root->localPosition();
    root->SetLocalScale({scale, scale, rootScale.z});
    root->SetLocalPosition({-scale * middle.x, centreY * worldPerCanvas - scale * middle.y, at.z});
}

}  // namespace tabby
