#pragma once
// On the board: the small answers to the player's strokes. A cell joining the path pops (its
// tile bounces, flushed with the coat's colour, under the body), the body leaving a cell
// shrinks away, a touch out of the cat's reach shakes the cat's head, and a full board
// ripples from the tail to the head while the head hops. The pieces are a fixed pool made
// with the board; nothing is created while playing.

#include <span>
#include <string>
#include <vector>

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class GameObject;
class SpriteRenderer;
class Transform;

class PathFeedback : public UpdatingComponent {
public:
    // Authored: the pieces (inactive children of the board), and the cat's head, whose
    // children are the skins, each with a Shake.
    std::vector<SpriteRenderer*> pieces;
    Transform* head = nullptr;

    // How a piece looks: a copy of the tile for a pop, a piece of the body for a shrink.
    struct Look {
        std::string sprite;
        Vec2 size{1, 1};  // in cells
        int sortingOrder = 0;
        float tint = 1;  // how much of the body's colour it takes over white
    };
    Look popLook, shrinkLook;

    float popSeconds = 0.22f;
    float shrinkSeconds = 0.2f;
    float hopSeconds = 0.4f;  // one hop of the celebrating head
    float hopScale = 1.3f;
    float celebrationSeconds = 1;  // how long a full board celebrates

    PathFeedback();

    // `visual`: a cell visual of the live level; the piece takes the colour of its body.
    void Pop(const GameObject& visual);
    void Shrink(const GameObject& visual);
    // The head if it is shown, else the resting cat of the start cell (`start`).
    void ShakeHead(GameObject* start);
    // Pops along `path` (tail first) spread over the celebration, while the head hops.
    void Celebrate(std::span<GameObject* const> path);
    // Everything under way stops at once (a new level, the board taken down).
    void Clear();

    bool IsCelebrating() const { return celebrateSeconds_ > 0; }
    int PiecesInUse() const;

protected:
    void OnUpdate() override;

private:
    enum class Kind { Pop, Shrink };
    struct Running {
        float age = 0;
        float length = 0;
        Kind kind = Kind::Pop;
        bool busy = false;
    };

    void Start(const GameObject& visual, Kind kind, const Look& look, float length);
    void Animate(std::size_t i, float dt);
    void AdvanceCelebration(float dt);

    std::vector<Running> running_;           // one per piece
    std::vector<GameObject*> celebrated_;    // the path being rippled, reserved for a full board
    std::size_t nextRipple_ = 0;
    float celebrateAge_ = 0;
    float celebrateSeconds_ = 0;
};

}  // namespace tabby
