#pragma once
// The path solver: an authoring component that copies one level of the board controller's
// list, turns its cells into a graph of orthogonal neighbours and searches by backtracking
// for a path from the start cell through every cell. The first path it finds goes to the
// debug log as a hint string, ready to paste into the level's Hint component. The search is
// bounded by a step budget; the game never calls it.

#include <cstdint>
#include <string>
#include <vector>

#include "board/Manager.h"
#include "common/board_grid.h"
#include "host/component.h"

namespace tabby {

class GameObject;
class Transform;

class TT : public Component {
public:
    int D = 0;                    // the start vertex: child 0 of the level
    int n = 0;                    // vertices = cells found on the grid
    std::int64_t countTT = 0;     // search steps so far (calls of Try); wide so a budget near
                                  // the top of int cannot overflow it
    int A_Start[kBoardRows][kBoardColumns] = {};  // child index + 1 at each grid position; 0 = empty
    std::vector<int> DanhDau;     // 1 = the vertex is on the current path
    std::vector<int> L;           // the current path, L[0] = D
    int indexLevelChoose = 1;     // authored: level number, from 1
    Transform* transGrid = nullptr;  // authored: parent of the level copy
    std::vector<std::vector<int>> A;  // n x n adjacency of grid neighbours
    int Dem = 0;                  // paths printed: 0 or 1
    bool isInFist = false;        // a path has been printed
    std::string hint = "0-";      // the printed hint string
    int numerTry = 0;             // authored: the step budget
    Transform* transBtn = nullptr;   // authored: the copy is placed here; its first child's
                                     // children are the cells read
    std::vector<GameObject*> TransBtnArray;  // the cells, in child order
    Info info;                    // grid position of the cell converted last
    int InputMath[kBoardRows][kBoardColumns] = {};  // 1 where a cell stands
    GameObject* InputObjMath[kBoardRows][kBoardColumns] = {};

    // Runs the search from the start vertex; logs "KC" when no path was printed.
    void GGTT();

protected:
    void OnFirstActive() override;

private:
    void CopyLevel();
    void ConvertPositionToArray(float x, float y, GameObject* cell);
    void NumberVertices();
    void SetNumerFor_A_Start_To_A();
    int CheckElementUp(int i, int j) const;
    int CheckElementDown(int i, int j) const;
    int CheckElementLerp(int i, int j) const;
    int CheckElementRight(int i, int j) const;
    int VertexAt(int i, int j) const;
    void KhoiTao();
    void Try(int Dinh);
    void InDuongDi(int Dinh);
};

}  // namespace tabby
