#include "scene/board/board_object.h"

#include <utility>

#include "board/BoardFraming.h"
#include "board/Manager.h"
#include "host/runtime.h"
#include "scene/board/board_colours.h"
#include "scene/board/cat_head.h"
#include "scene/board/cell_visual.h"

namespace tabby {

Manager* BuildBoard(Runtime& runtime, std::vector<GameObject*> levelObjects) {
    GameObject* board = runtime.CreateObject("Board");
    board->transform()->SetLocalPosition({0, kBoardCentreY, 0});
    board->transform()->SetLocalScale({kBoardScale, kBoardScale, 1});
    Transform* root = board->transform();

    Manager* manager = board->AddComponent<Manager>();
    board->AddComponent<BoardFraming>();  // each level framed between the play screen's bars
    manager->objLevel = std::move(levelObjects);
    manager->transParrentLevel = runtime.CreateObject("Level", root)->transform();
    manager->transBtn = runtime.CreateObject("LevelAnchor", root)->transform();

    // Free visuals wait under an inactive parent, so they never take a touch meant for a
    // live visual on the same spot.
    GameObject* pool = runtime.CreateObject("CellPool", root);
    pool->SetActive(false);
    FillVisualPool(runtime, *BuildCellVisualTemplate(runtime), pool->transform(), kVisualPoolSize);
    manager->transBtnGrid = pool->transform();

    manager->transCat = BuildCatHead(runtime, root);
    manager->target = runtime.CreateObject("CatTarget", root)->transform();
    manager->speed = kCatSpeed;

    using namespace BoardColours;
    manager->g1 = g1, manager->g2 = g2, manager->g3 = g3;
    manager->b1 = b1, manager->b2 = b2, manager->b3 = b3;
    manager->y1 = y1, manager->y2 = y2, manager->y3 = y3;
    manager->a = a, manager->a1 = a1;
    return manager;
}

}  // namespace tabby
