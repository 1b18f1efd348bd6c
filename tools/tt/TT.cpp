/*
 * Turns one level's cells into a graph and searches it depth first for a path that visits each
 * cell once. OnFirstActive runs the stages in a fixed order: the grid must be filled before the
 * vertices are numbered, the matrix needs the count n, and the search needs the matrix and a
 * marked start. Try and InDuongDi then share L, DanhDau and countTT as the state of the running
 * search. Broken level data stops the run with a HostError before the search begins.
 */
#include "tools/tt/TT.h"

#include <string>

#include "host/authored_lookup.h"
#include "host/host_error.h"
#include "host/runtime.h"

namespace tabby {

namespace {
// Budget left below which the printer asks for a larger budget.
constexpr std::int64_t kLowBudget = 500;
}  // namespace

void TT::OnFirstActive() {
    CopyLevel();
    for (GameObject* cell : TransBtnArray) {
        const Vec3 p = cell->transform()->localPosition();
        ConvertPositionToArray(p.x, p.y, cell);
    }
    NumberVertices();
    D = 0;
    A.assign(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), 0));
    SetNumerFor_A_Start_To_A();
    KhoiTao();
    GGTT();
}

// Level numbers start at 1, so level 1 is levels[0]; the range is checked before anything is
// instantiated. At least one cell is guaranteed on return, which KhoiTao relies on when it writes
// element 0.
void TT::CopyLevel() {
    const std::vector<GameObject*>& levels = Manager::Instance.Required("Manager").objLevel;
    if (indexLevelChoose < 1 || indexLevelChoose > static_cast<int>(levels.size())) {
        throw HostError("TT: level " + std::to_string(indexLevelChoose) + " is not among the " +
                        std::to_string(levels.size()) + " level objects");
    }
    Transform& anchor = RequiredField(transBtn, "TT.transBtn");
    runtime().Instantiate(*levels[static_cast<std::size_t>(indexLevelChoose - 1)], transGrid, anchor.position());
    Transform* level = anchor.GetChild(0);
    for (int i = 0; i < level->childCount(); ++i) TransBtnArray.push_back(level->GetChild(i)->gameObject());
    if (TransBtnArray.empty()) throw HostError("TT: level " + std::to_string(indexLevelChoose) + " has no cells");
}

void TT::ConvertPositionToArray(float x, float y, GameObject* cell) {
    const GridPosition p = LocalToGrid(x, y);
    info = {p.row, p.column};
    if (!IsOnBoard(p)) {
        throw HostError("TT: cell \"" + cell->name() + "\" of level " + std::to_string(indexLevelChoose) +
                        " lies off the board");
    }
    // Two cells on one position would number fewer vertices than there are child indexes,
    // and the adjacency grid would be indexed past its end.
    if (InputMath[p.row][p.column] == 1) {
        throw HostError("TT: cells \"" + InputObjMath[p.row][p.column]->name() + "\" and \"" + cell->name() +
                        "\" of level " + std::to_string(indexLevelChoose) + " share a grid position");
    }
    InputMath[p.row][p.column] = 1;
    InputObjMath[p.row][p.column] = cell;
}

// The label is the child index plus one, not the scan order, so child 0 gets 1 and stays distinct
// from the 0 of an empty position. The scan itself only supplies n.
void TT::NumberVertices() {
    n = 0;
    for (int i = 0; i < kBoardRows; ++i) {
        for (int j = 0; j < kBoardColumns; ++j) {
            if (InputMath[i][j] == 0) continue;
            A_Start[i][j] = InputObjMath[i][j]->transform()->GetSiblingIndex() + 1;
            ++n;
        }
    }
}

// Gives the label, counted from 1, or -1 for an empty position or one beyond the edge, so callers
// need no bounds check of their own.
int TT::VertexAt(int i, int j) const {
    if (i < 0 || i >= kBoardRows || j < 0 || j >= kBoardColumns || InputMath[i][j] == 0) return -1;
    return A_Start[i][j];
}

int TT::CheckElementUp(int i, int j) const { return VertexAt(i - 1, j); }
int TT::CheckElementDown(int i, int j) const { return VertexAt(i + 1, j); }
int TT::CheckElementLerp(int i, int j) const { return VertexAt(i, j - 1); }
int TT::CheckElementRight(int i, int j) const { return VertexAt(i, j + 1); }

void TT::SetNumerFor_A_Start_To_A() {
    for (int i = 0; i < kBoardRows; ++i) {
        for (int j = 0; j < kBoardColumns; ++j) {
            const int a = A_Start[i][j];
            if (a == 0) continue;
            for (int b : {CheckElementUp(i, j), CheckElementDown(i, j), CheckElementLerp(i, j), CheckElementRight(i, j)}) {
                // Labels count from 1 and the matrix from 0: label 3 beside label 5 sets A[2][4],
                // and A[4][2] follows when the scan reaches the other cell.
                if (b != -1) A[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] = 1;
            }
        }
    }
}

void TT::KhoiTao() {
    DanhDau.assign(static_cast<std::size_t>(n), 0);
    L.assign(static_cast<std::size_t>(n), 0);
    DanhDau[static_cast<std::size_t>(D)] = 1;
    L[0] = D;
}

void TT::GGTT() {
    // The start vertex is already on the path, so the search begins with a length of 1.
    Try(1);
    if (Dem == 0) runtime().log().Log("KC");
}

// Dinh is the number of vertices on the path so far: L[Dinh - 1] is the last one and L[Dinh] the
// slot to fill. Neighbours are tried in rising child index, which decides the path found first.
void TT::Try(int Dinh) {
    ++countTT;
    if (countTT > numerTry || Dinh == n) {
        InDuongDi(Dinh);
        return;
    }
    const std::vector<int>& from = A[static_cast<std::size_t>(L[static_cast<std::size_t>(Dinh - 1)])];
    for (int v = 0; v < n; ++v) {
        const auto k = static_cast<std::size_t>(v);
        if (from[k] >= 1 && DanhDau[k] == 0) {
            L[static_cast<std::size_t>(Dinh)] = v;
            DanhDau[k] = 1;
            Try(Dinh + 1);
            // Undo the step, so that the next neighbour is tried from the same path.
            L[static_cast<std::size_t>(Dinh)] = 0;
            DanhDau[k] = 0;
        }
    }
}

void TT::InDuongDi(int Dinh) {
    DebugLog& log = runtime().log();
    if (!isInFist) {
        isInFist = true;
        ++Dem;
        // Starts at 1 because hint already holds "0-" for the start; a path 0, 1, 3 gives
        // "0-1-3-".
        for (int k = 1; k < Dinh; ++k) hint += std::to_string(L[static_cast<std::size_t>(k)]) + "-";
        log.Log(hint);
    }
    log.Log("xxx___" + std::to_string(countTT));
    // With a budget of 10000 this is logged once countTT passes 9500.
    if (countTT > static_cast<std::int64_t>(numerTry) - kLowBudget) log.Log("Thêm số Try ngay");
}

}  // namespace tabby
