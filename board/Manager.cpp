#include "board/Manager.h"

#include <string>

#include "board/BoardFraming.h"
#include "board/Hint.h"
#include "board/PathFeedback.h"
#include "board/cell_visual.h"
#include "host/authored_lookup.h"
#include "common/hint_string.h"
#include "flow/ManagerCanvas.h"
#include "host/random_source.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "services/FBAPI.h"
#include "wallet/ManagerShop.h"

namespace tabby {

using namespace CellVisual;

Manager::Manager() {
    // Room for the largest board up front, so drawing a path never allocates.
    TransBtnArray.reserve(kBoardCells);
    BtnGrid.reserve(kBoardCells);
    ListObjHint.reserve(kBoardCells);
    SuggestHint.reserve(kBoardCells);
    ListBtnGridBegine.reserve(kBoardCells);
    plusHint.reserve(16);
}

void Manager::OnCreate() {
    Instance.Claim(this);
    pathCells_.reserve(kBoardCells);
}

void Manager::OnDestroy() { Instance.Release(this); }

void Manager::OnFirstActive() {
    for (float* channel : {&g1, &g2, &g3, &b1, &b2, &b3, &y1, &y2, &y3, &a, &a1}) *channel /= 255.0f;
    ShowSkin(runtime().services().Get<RandomSource>().Range(0, 3));
    GetListBtn();
    feedback_ = gameObject()->GetComponent<PathFeedback>();
}

void Manager::OnUpdate() { MoveCat(); }

void Manager::GetListBtn() {
    for (int i = 0; i < transBtnGrid->childCount(); ++i) {
        GameObject* visual = transBtnGrid->GetChild(i)->gameObject();
        ListBtnGridBegine.push_back(visual);
        RememberRenderers(visual);
    }
}

void Manager::LoadLevel(int index) {
    ManagerCanvas::Instance.Required("ManagerCanvas").EnbCameraSize();
    indexHint = 0;
    chooseLevel = index;
    ChangerObjBtnConvertBegine();
    ResetLevel();
    RevealPaidHint();
    PostLevelStart();
}

void Manager::NextLevel() {
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    ShowSkin(NextSkin());
    RequiredField(canvas.managerShop, "ManagerCanvas.managerShop").CheckRewardVideo();
    indexHint = 0;
    PaidMovesKept(chooseLevel);  // the level just won: its paid moves are done with
    chooseLevel += 1;
    ChangerObjBtnConvertBegine();
    ResetLevel();
    RevealPaidHint();
    canvas.lockControl = false;
    canvas.SetGoFly();
    PostLevelStart();
}

void Manager::PostLevelStart() {
    if (feedback_ != nullptr) feedback_->Clear();  // nothing of the last level plays on
    if (auto* framing = gameObject()->GetComponent<BoardFraming>()) framing->FrameLiveLevel();
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    canvas.SetTextGamePlay(chooseLevel);
    canvas.IntroLevel(-1);
    if (chooseLevel == 1 || chooseLevel == 2) canvas.IntroLevel(chooseLevel);
    FBAPI::Instance.Required("FBAPI")
        .PostEvent(std::to_string(canvas.vesion) + "_PlayLevel_" + std::to_string(chooseLevel));
}

void Manager::ChangerObjBtnConvertBegine() {
    for (GameObject* visual : ListObjHint) {
        for (int i = 0; i <= kStartPiece; ++i) ChildObject(visual, i)->SetActive(false);
        GameObject* startPiece = ChildObject(visual, kStartPiece);
        ChildObject(startPiece, kRestingGroup)->SetActive(false);
        ChildObject(startPiece, kTailGroup)->SetActive(false);
        GameObject* hintLayer = ChildObject(visual, kHintLayer);
        for (int i = 0; i < kHintLayerChildren; ++i) ChildObject(hintLayer, i)->SetActive(false);
        // Free, but parked in its old cell until the set-up that follows (ResetLevel) moves it
        // straight into a new one or under the pool: no trip through the inactive pool and
        // back, which would switch it and its parts off and on again.
        ListBtnGridBegine.push_back(visual);
    }
    // These visuals are free now; forgetting them keeps a second teardown before the next
    // build from putting them into the pool twice.
    ListObjHint.clear();
    SetColorDuong();
}

void Manager::ResetLevel() {
    TransBtnArray.clear();
    BtnGrid.clear();
    isWin = false;
    if (transParrentLevel->childCount() > 0) {
        // The old instance goes away at the end of the frame. It leaves the parent now, so
        // that child 0 is the live instance even when two set-ups share a frame.
        GameObject* old = transParrentLevel->GetChild(0)->gameObject();
        old->transform()->SetParent(nullptr, true);
        runtime().Destroy(old);
    }
    // Parked visuals the set-up did not take, or all of them when it fails, must leave the
    // old instance before it is destroyed.
    try {
        ChooseLoadLevel(chooseLevel);
    } catch (...) {
        PoolParkedVisuals();
        throw;
    }
    PoolParkedVisuals();
}

void Manager::PoolParkedVisuals() {
    for (GameObject* visual : ListBtnGridBegine) {
        if (visual->transform()->parent() != transBtnGrid) visual->transform()->SetParent(transBtnGrid, true);
    }
}

void Manager::ChooseLoadLevel(int indexLevel) {
    if (indexLevel < 1 || indexLevel > static_cast<int>(objLevel.size())) {
        throw HostError("Manager: level " + std::to_string(indexLevel) + " is not among the " +
                        std::to_string(objLevel.size()) + " level objects");
    }
    GameObject* level = runtime().Instantiate(*objLevel[static_cast<size_t>(indexLevel - 1)], transParrentLevel,
                                              transBtn->position());
    Transform* cells = level->transform();
    for (int i = 0; i < cells->childCount(); ++i) {
        RequiredComponent<SpriteRenderer>(cells->GetChild(i)->gameObject(), "SpriteRenderer").SetEnabled(false);
    }
    level->SetActive(true);
    SetObjBtnGrid(cells);
    if (!designHint) ReadSuggestHint(level);
    transBtn = cells;
    GameObject* start = ChildObject(ChildObject(level, 0), 0);
    BtnGrid.push_back(start);
    SetTypeCatGridFist(start);
    for (int i = 0; i < cells->childCount(); ++i) TransBtnArray.push_back(cells->GetChild(i)->gameObject());
    ClearBoardGrid();
    for (GameObject* cell : TransBtnArray) {
        const Vec3 p = cell->transform()->localPosition();
        ConvertPositionToArray(p.x, p.y, cell);
    }
    SetObjHint();
    ChildObject(start, kStartPiece)->SetActive(true);
    SetCatBody(1);
    const Vec3 startPosition = start->transform()->position();
    transCat->SetPosition(startPosition);
    target->SetPosition(startPosition);
}

void Manager::SetDisLevel() {
    if (feedback_ != nullptr) feedback_->Clear();
    transParrentLevel->GetChild(0)->gameObject()->SetActive(false);
}

void Manager::SetObjBtnGrid(Transform* level) {
    for (int i = 0; i < level->childCount(); ++i) {
        if (ListBtnGridBegine.empty()) {
            throw HostError("Manager: the visual pool is empty at cell " + std::to_string(i) + " of level " +
                            std::to_string(chooseLevel));
        }
        Transform* cell = level->GetChild(i);
        // The visual returned last: one parked in an old cell, or the pool's last child.
        Transform* visual = ListBtnGridBegine.back()->transform();
        ListBtnGridBegine.pop_back();
        // At the cell's own spot, as its child. Neither the pool nor the cells are turned or
        // scaled, so placing it in local terms is placing it in world terms too.
        visual->SetParent(cell, false);
        visual->SetLocalPosition({0, 0, 0});
    }
}

void Manager::ReadSuggestHint(GameObject* obj) {
    const std::string& text = RequiredComponent<Hint>(obj, "Hint").hint;
    SuggestHint.clear();
    plusHint.clear();
    for (char c : text) {
        if (c != '-') {
            plusHint += c;
            continue;
        }
        Result<int> entry = ParseDecimalInt(plusHint);
        if (!entry) {
            throw HostError("Manager: hint string of level " + std::to_string(chooseLevel) + ": entry \"" + plusHint +
                            "\" is not a decimal integer");
        }
        SuggestHint.push_back(entry.value());
        plusHint.clear();
    }
}

void Manager::SetObjHint() {
    ListObjHint.clear();
    for (int n : SuggestHint) {
        if (n < 0 || n >= static_cast<int>(TransBtnArray.size())) {
            throw HostError("Manager: hint string of level " + std::to_string(chooseLevel) + " names cell " +
                            std::to_string(n) + " of " + std::to_string(TransBtnArray.size()));
        }
        ListObjHint.push_back(ChildObject(TransBtnArray[static_cast<size_t>(n)], 0));
    }
}

void Manager::ClearBoardGrid() {
    for (auto& row : InputObjMath) {
        for (GameObject*& entry : row) entry = nullptr;
    }
}

void Manager::ConvertPositionToArray(float x, float y, GameObject* cell) {
    const GridPosition p = LocalToGrid(x, y);
    info = {p.row, p.column};
    if (!IsOnBoard(p)) {
        throw HostError("Manager: cell \"" + cell->name() + "\" of level " + std::to_string(chooseLevel) +
                        " lies off the board");
    }
    InputObjMath[p.row][p.column] = cell;
}

int Manager::CheckElement4Beside(float x, float y, GameObject* cell) {
    const GridPosition p = LocalToGrid(x, y);
    info = {p.row, p.column};
    const int i = p.row;
    const int j = p.column;
    int result = Direction::kNone;
    // Positions outside the board, and objects that are not cells, have no neighbours.
    if (cell == nullptr || !IsOnBoard(p)) return result;
    if (j >= 1 && InputObjMath[i][j - 1] == cell) result = Direction::kLeft;
    if (j <= kBoardColumns - 2 && InputObjMath[i][j + 1] == cell) result = Direction::kRight;
    if (i >= 1 && InputObjMath[i - 1][j] == cell) result = Direction::kUp;
    if (i <= kBoardRows - 2 && InputObjMath[i + 1][j] == cell) result = Direction::kDown;
    return result;
}

int Manager::CheckElement4BesideBack(GameObject* a, GameObject* b) {
    const Vec3 pa = a->transform()->localPosition();
    const Vec3 pb = b->transform()->localPosition();
    const GridPosition ga = LocalToGrid(pa.x, pa.y);
    const GridPosition gb = LocalToGrid(pb.x, pb.y);
    if (ga.column < gb.column) return Direction::kLeft;
    if (ga.column > gb.column) return Direction::kRight;
    if (ga.row < gb.row) return Direction::kUp;
    if (ga.row > gb.row) return Direction::kDown;
    return Direction::kNone;
}

}  // namespace tabby
