// The path rules: what a touch on a cell visual does to the cat's path.

#include "audio/ManagerMusic.h"
#include "board/Manager.h"
#include "board/PathFeedback.h"
#include "board/cell_visual.h"
#include "board/path_rules.h"
#include "host/authored_lookup.h"
#include "flow/ManagerCanvas.h"

namespace tabby {

namespace {
void PlayCatMove() { ManagerMusic::Instance.Required("ManagerMusic").CatMove(); }
}  // namespace

void Manager::SetAddList(GameObject* obj) {
    if (isWin) return;
    // No live level (nothing built yet, or a set-up that failed): nothing to draw on.
    if (BtnGrid.empty()) return;
    pathCells_.clear();  // reserved for the whole board: no allocation per touch
    for (const GameObject* visual : BtnGrid) {
        const std::optional<GridPosition> cell = LiveCellPosition(ParentObject(visual));
        if (!cell) {  // the level has been taken down: nothing to draw on
            pathCells_.clear();
            break;
        }
        pathCells_.push_back(*cell);
    }
    if (!pathCells_.empty()) info = {pathCells_.back().row, pathCells_.back().column};
    const std::optional<GridPosition> touched = LiveCellPosition(ParentObject(obj));
    const PathTouch touch = ClassifyTouch(pathCells_, touched);
    indexDir = touch.direction;
    switch (touch.step) {
        case PathStep::Extend: ExtendPath(obj, touch.direction); break;
        case PathStep::StepBack: StepBack(touch.direction); break;
        case PathStep::CutBack: CutBack(touch.index); break;
        case PathStep::Ignore:
            // A cell of the level the cat cannot reach from where its head is: it says no.
            if (feedback_ != nullptr && touched && !pathCells_.empty() && *touched != pathCells_.back()) {
                feedback_->ShakeHead(BtnGrid.front());
            }
            break;
    }
    SetCatBody(BtnGrid.size() > 1 ? 0 : 1);
}

std::optional<GridPosition> Manager::LiveCellPosition(const GameObject* cell) const {
    if (cell == nullptr) return std::nullopt;
    const Vec3 local = cell->transform()->localPosition();
    const GridPosition p = LocalToGrid(local.x, local.y);
    if (!IsOnBoard(p) || InputObjMath[p.row][p.column] != cell) return std::nullopt;
    return p;
}

void Manager::ExtendPath(GameObject* obj, int direction) {
    ChildObject(obj, OppositeDirection(direction))->SetActive(true);
    SetRotateCat(direction);
    PlayCatMove();
    BtnGrid.push_back(obj);
    if (feedback_ != nullptr) feedback_->Pop(*obj);
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    if (chooseLevel == 1 || chooseLevel == 2) canvas.IntroLevel(-1);
    // The win is only ever tested here, right after an extension.
    if (BtnGrid.size() == TransBtnArray.size()) {
        canvas.WinPanel();
        isWin = true;
        if (feedback_ != nullptr) feedback_->Celebrate(BtnGrid);
    }
    StartWalk();
    isIdleCat = false;
    target->SetPosition(obj->transform()->position());
}

void Manager::StepBack(int direction) {
    if (feedback_ != nullptr) feedback_->Shrink(*BtnGrid.back());
    SetDisChildBtn(BtnGrid.back());
    RemoveFromPath(static_cast<int>(BtnGrid.size()) - 1);
    PlayCatMove();
    if (BtnGrid.size() >= 2) {
        const int e = CheckElement4BesideBack(ParentObject(BtnGrid[BtnGrid.size() - 2]), ParentObject(BtnGrid.back()));
        indexDir = e;
        SetRotateCat(OppositeDirection(e));
    } else {
        SetRotateCat(OppositeDirection(direction));
    }
    StartWalk();
    isIdleCat = false;
    target->SetPosition(BtnGrid.back()->transform()->position());
}

void Manager::CutBack(int index) {
    indexInList = index;
    const int n = static_cast<int>(BtnGrid.size());
    if (index > 0) {
        const Vec3 before = ParentObject(BtnGrid[static_cast<size_t>(index - 1)])->transform()->localPosition();
        const int e = CheckElement4Beside(before.x, before.y, ParentObject(BtnGrid[static_cast<size_t>(index)]));
        indexDir = e;
        SetRotateCat(e);
    } else {
        SetRotateCat(Direction::kDown);
    }
    for (int removed = 0; removed < n - 1 - index; ++removed) {
        if (feedback_ != nullptr) feedback_->Shrink(*BtnGrid[static_cast<size_t>(index + 1)]);
        SetDisChildBtn(BtnGrid[static_cast<size_t>(index + 1)]);
        RemoveFromPath(index + 1);
        PlayCatMove();
    }
    // A cut back slides the cat without touching its animation.
    target->SetPosition(BtnGrid[static_cast<size_t>(index)]->transform()->position());
}

void Manager::SetDisChildBtn(GameObject* obj) {
    for (int i = 0; i < CellVisual::kConnectors; ++i) ChildObject(obj, i)->SetActive(false);
}

void Manager::RemoveFromPath(int index) {
    // By identity: the first element equal to the one at `index`.
    const GameObject* element = BtnGrid[static_cast<size_t>(index)];
    for (auto it = BtnGrid.begin(); it != BtnGrid.end(); ++it) {
        if (*it == element) {
            BtnGrid.erase(it);
            return;
        }
    }
}

}  // namespace tabby
