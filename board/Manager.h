#pragma once
// The board controller: turns an authored level object into a live board dressed with pooled
// cell visuals, runs the path rules under touch, walks the cat, paints the skin's colours and
// reveals hints. One instance, reachable as Manager::Instance.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/board_grid.h"
#include "host/component.h"
#include "host/single_instance.h"
#include "host/routine.h"

namespace tabby {

class GameObject;
class PathFeedback;
class SpriteRenderer;
class Transform;

// Grid position left by the last conversion.
struct Info {
    int iIndex = 0;  // row
    int jIndex = 0;  // column
};

class Manager : public UpdatingComponent {
public:
    inline static SingleInstance<Manager> Instance;

    Manager();

    // --- level set-up -------------------------------------------------------------
    int chooseLevel = 0;                      // the live level, 1-based
    std::vector<GameObject*> objLevel;        // authored level objects, level n at n - 1
    Transform* transParrentLevel = nullptr;   // its child 0 is the live instance
    Transform* transBtn = nullptr;            // anchor; after a set-up, the live instance
    std::vector<GameObject*> TransBtnArray;   // cells of the live instance, in child order
    Transform* transBtnGrid = nullptr;        // parent of every free visual
    std::vector<GameObject*> ListBtnGridBegine;  // the pool, in its children order: taken and returned at the back
    std::vector<GameObject*> BtnGrid;         // the path, element 0 the start cell's visual
    GameObject* InputObjMath[kBoardRows][kBoardColumns] = {};
    Info info;
    bool isWin = false;
    int indexDir = 0;
    int indexInList = 0;

    // --- cat ------------------------------------------------------------------------
    int indexTypeCat = 0;  // skin 0..2
    Transform* transCat = nullptr;  // the head; children 0..2 the skins, each with an animator
    Transform* target = nullptr;
    float speed = 0;  // world units per second
    float xDistance = 0;
    bool isIdleCat = false;
    float timerIdleCat = 0;
    float timerDelayIdleCat = 0.2f;

    // --- colours: authored 0..255, scaled to 0..1 at first activation ----------------
    float g1 = 0, g2 = 0, g3 = 0;
    float b1 = 0, b2 = 0, b3 = 0;
    float y1 = 0, y2 = 0, y3 = 0;
    float a = 0, a1 = 0;

    // --- hints ----------------------------------------------------------------------
    std::vector<int> SuggestHint;
    std::string plusHint;
    std::vector<GameObject*> ListObjHint;
    bool designHint = false;  // authoring: do not read hint strings at set-up
    bool isTestHint = false;  // authoring: every reveal shows the whole solution
    int indexHint = 0;        // solution moves revealed on the live level
    std::string hint;         // the path printed last by ReadHint

    void LoadLevel(int index);
    void NextLevel();
    void ResetLevel();
    void ChooseLoadLevel(int indexLevel);
    void SetDisLevel();

    void SetAddList(GameObject* obj);

    void SetCatBody(int type);
    void SetIdleCat();

    void GetObjHint();
    void GetObjHint_TayHuongDan();
    void ReadHint();

    // Grid queries. Direction of `cell` as seen from the grid position of local (x, y),
    // through the board grid; leaves the converted position in `info`.
    int CheckElement4Beside(float x, float y, GameObject* cell);
    // Direction of `a` as seen from `b` by their local positions alone.
    int CheckElement4BesideBack(GameObject* a, GameObject* b);

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void GetListBtn();
    void SetObjBtnGrid(Transform* level);
    void ChangerObjBtnConvertBegine();
    void PoolParkedVisuals();
    void ReadSuggestHint(GameObject* obj);
    void SetObjHint();
    void ConvertPositionToArray(float x, float y, GameObject* cell);
    void ClearBoardGrid();

    // Path rules.
    // The grid position of a cell of the live level; nothing for anything else.
    std::optional<GridPosition> LiveCellPosition(const GameObject* cell) const;
    void ExtendPath(GameObject* obj, int direction);
    void StepBack(int direction);
    void CutBack(int index);
    void SetDisChildBtn(GameObject* obj);
    void RemoveFromPath(int index);

    // Cat.
    void ShowSkin(int skin);
    int NextSkin();
    void SetTypeCatGridFist(GameObject* obj);
    void SetRotateCat(int type);
    void MoveCat();
    void StartWalk();
    void SetCatAnimation(int index);

    // Colours.
    void SetColorDuong();
    void RememberRenderers(GameObject* visual);

    // The ten painted sprites of every visual (children 0..4 and the hint layer's five), found
    // once when the pool is filled so recolouring does not search the children every level.
    struct VisualRenderers {
        const GameObject* visual = nullptr;
        std::array<SpriteRenderer*, 10> renderers{};
    };
    std::vector<VisualRenderers> renderers_;  // sorted by visual

    // Hints: the reveal of the first `moves` moves of the solution, and at a level's start
    // the moves paid for earlier (settings key "HintPaid<level>").
    Routine DelayHint(int moves);
    void RevealPaidHint();
    int PaidMovesKept(int level);  // 0 once the level is solved, and the key goes
    static std::string PaidHintKey(int level);

    void PostLevelStart();

    std::vector<GridPosition> pathCells_;  // the cells of BtnGrid, for the path rules
    PathFeedback* feedback_ = nullptr;     // on the same object, when the scene gives the board one
};

}  // namespace tabby
