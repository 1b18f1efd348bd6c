/*
 * Builds a grid of tool cells from the template and marks them by comparing world positions.
 * Readers go through matrix(), which lays the grid out again when it is not built, so marks and
 * listOrder are lost at that moment. OnReset runs Clear before Init, and isInit tells whether the
 * references in matrix1 belong to a finished grid.
 */
#include "tools/level_tool/LevelTool.h"

#include <string>

#include "host/host_error.h"
#include "host/runtime.h"
#include "tools/level_tool/LevelToolInfo.h"

namespace tabby {

namespace {
constexpr float kToolCellScale = 0.774f;
// Positions closer than 1e-5 are the same place.
constexpr double kSamePlace = 1e-10;  // squared distance

// Compares squared distances, which saves the root; z counts too, so a cell at another depth does
// not match.
bool SamePlace(Vec3 a, Vec3 b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz < kSamePlace;
}
}  // namespace

void LevelTool::OnFirstActive() { Init(); }

const ToolCellGrid& LevelTool::matrix() {
    if (matrix1.empty() || !isInit) OnReset();
    return matrix1;
}

// Rows rise with y when offsetY is positive: from posStart (-6, -7) with offsets of 2, row 3,
// column 1 lies at (-4, -1).
Vec3 LevelTool::CellPosition(int row, int column) const {
    return {posStart.x + offsetX * static_cast<float>(column), posStart.y + offsetY * static_cast<float>(row), 0};
}

void LevelTool::Init() {
    // Each side is tested by itself, because two negative sides would multiply to a positive cell
    // count.
    if (width < 0 || height < 0) {
        throw HostError("LevelTool: no grid of " + std::to_string(width) + " x " + std::to_string(height) + " cells");
    }
    matrix1 = ToolCellGrid{height, width, std::vector<ObjectRef>(static_cast<std::size_t>(width * height))};
    posStart = width % 2 != 0 ? posStartNone2 : posStart2;
    // A grid without cells needs no template, since the loops below never reach ceil.
    if (width * height > 0 && (ceil == nullptr || ceil->GetComponent<LevelToolInfo>() == nullptr)) {
        throw HostError("LevelTool: the cell template has no LevelToolInfo");
    }
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            GameObject* cell = runtime().Instantiate(*ceil, transform(), CellPosition(r, c));
            matrix1.cells[static_cast<std::size_t>(r * width + c)] = cell->Ref();
            cell->GetComponent<LevelToolInfo>()->pos = {static_cast<float>(r), static_cast<float>(c)};
            cell->transform()->SetLocalScale({kToolCellScale, kToolCellScale, kToolCellScale});
        }
    }
    // Set last, so when a build after Clear throws, isInit stays false and the next matrix() call
    // tries again.
    isInit = true;
    listOrder.clear();
}

void LevelTool::UpdateChange() {
    // Without this return, matrix() would build a missing grid here instead of leaving it alone.
    if (!isInit) return;
    const ToolCellGrid& grid = matrix();
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            if (GameObject* cell = grid.at(r, c)) cell->transform()->SetPosition(CellPosition(r, c));
        }
    }
}

void LevelTool::OnReset() {
    listOrder.clear();
    // Init does not remove earlier children, so without Clear the old cells would remain beneath
    // the new ones.
    Clear();
    Init();
}

void LevelTool::Clear() {
    while (transform()->childCount() > 0) runtime().DestroyImmediate(transform()->GetChild(0)->gameObject());
    // matrix1 keeps its size and its dead references; this flag is what makes matrix() rebuild.
    isInit = false;
    listOrder.clear();
}

void LevelTool::CreateMap() {}

void LevelTool::LoadMap(int index, Vec3 pos) {
    listOrder.clear();
    // The second pass runs only when the first finds nothing. A level cell at y 3 then matches a
    // tool cell at y 3.5.
    if (!MarkCellsAt(index, pos, {0, 0, 0})) MarkCellsAt(index, pos, {0, -0.5f, 0});
}

bool LevelTool::MarkCellsAt(int index, Vec3 pos, Vec3 shift) {
    const ToolCellGrid& grid = matrix();
    bool matched = false;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            GameObject* cell = grid.at(r, c);
            if (cell == nullptr || !SamePlace(cell->transform()->position() + shift, pos)) continue;
            matched = true;
            // Recorded even if the tool cell was already marked: SetIndex then keeps the older
            // index, but the position still counts as matched.
            listOrder.push_back(index);
            cell->GetComponent<LevelToolInfo>()->SetIndex(index, iconBlue);
        }
    }
    return matched;
}

LevelToolInfo* LevelTool::FindCeil(int index) {
    const ToolCellGrid& grid = matrix();
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            GameObject* cell = grid.at(r, c);
            LevelToolInfo* info = cell != nullptr ? cell->GetComponent<LevelToolInfo>() : nullptr;
            // isSelect is needed because unmarked cells hold level -1, and a search for -1 would
            // otherwise find them.
            if (info != nullptr && info->isSelect && info->level == index) return info;
        }
    }
    return nullptr;
}

}  // namespace tabby
