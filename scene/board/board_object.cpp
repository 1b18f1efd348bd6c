#include "scene/board/board_object.h"

#include <utility>

#include "board/BodyPaws.h"
#include "board/BoardFraming.h"
#include "board/Manager.h"
#include "board/PathFeedback.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "scene/board/board_colours.h"
#include "scene/board/cat_head.h"
#include "scene/board/cell_visual.h"
#include "scene/screens/screens.h"

namespace tabby {

namespace {
// Enough pieces for a full board's ripple and the player's moves at the same time.
constexpr int kFeedbackPieces = 24;
constexpr float kBodyWidth = 0.62f;  // in cells, as wide as the body
// Draw order: a pop's tile over the cell's own tile, under the hint marks and the body; a
// shrinking piece of body over the body, under the head.
constexpr int kPopLayer = 1;
constexpr int kShrinkLayer = 4;
constexpr float kPopTint = 0.35f;

void AddFeedback(Runtime& runtime, GameObject* board, Transform* head) {
    auto* feedback = board->AddComponent<PathFeedback>();
    feedback->head = head;
    feedback->celebrationSeconds = kPerfectBannerSeconds;
    feedback->popLook = {"cell", {1, 1}, kPopLayer, kPopTint};
    feedback->shrinkLook = {"start_piece", {kBodyWidth, kBodyWidth}, kShrinkLayer, 1};  // the body's round piece
    for (int i = 0; i < kFeedbackPieces; ++i) {
        GameObject* piece = runtime.CreateObject("FeedbackPiece", board->transform());
        piece->AddComponent<SpriteRenderer>()->sprite = feedback->popLook.sprite;
        piece->SetActive(false);
        feedback->pieces.push_back(piece->GetComponent<SpriteRenderer>());
    }
}
}  // namespace

Manager* BuildBoard(Runtime& runtime, std::vector<GameObject*> levelObjects) {
    GameObject* board = runtime.CreateObject("Board");
    board->transform()->SetLocalPosition({0, kBoardCentreY, 0});
    board->transform()->SetLocalScale({kBoardScale, kBoardScale, 1});
    Transform* root = board->transform();

    Manager* manager = board->AddComponent<Manager>();
    board->AddComponent<BoardFraming>();  // each level framed between the play screen's bars
    board->AddComponent<BodyPaws>();      // feet where the body turns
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
    AddFeedback(runtime, board, manager->transCat);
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
