// The cat: skins, the resting cat and the tail on the start cell, the head that turns,
// walks toward the head of the path and goes idle.

#include <cmath>

#include "board/Manager.h"
#include "board/cell_visual.h"
#include "host/authored_lookup.h"
#include "host/animator.h"
#include "host/random_source.h"
#include "host/runtime.h"

namespace tabby {

using namespace CellVisual;

namespace {
constexpr float kArrived = 0.02f;  // world units, in x and y
constexpr const char* kAnimationParameter = "Index";
constexpr int kWalk = 1;
constexpr int kIdle = 0;
}  // namespace

// Leaves exactly one skin child active, which SetCatAnimation and PathFeedback::ShakeHead count
// on. The head itself ends hidden; SetCatBody brings it back once the path has a second cell. The
// skin is used as a child index, so it must be 0..2.
void Manager::ShowSkin(int skin) {
    indexTypeCat = skin;
    transCat->gameObject()->SetActive(false);
    for (int i = 0; i < kSkins; ++i) transCat->GetChild(i)->gameObject()->SetActive(false);
    transCat->GetChild(skin)->gameObject()->SetActive(true);
}

int Manager::NextSkin() {
    // One of the two other skins, the smaller on 0 and the larger on 1.
    const int r = runtime().services().Get<RandomSource>().Range(0, 2);
    // Filled in ascending order: with skin 1 in force it holds 0 and 2, so r = 1 gives 2.
    // indexTypeCat must be 0..2, so that one skin is skipped and two fit.
    int others[2];
    int k = 0;
    for (int skin = 0; skin < kSkins; ++skin) {
        if (skin != indexTypeCat) others[k++] = skin;
    }
    return others[r];
}

// Switches every skin off before turning one on, because a pooled visual may still show the skin
// of an earlier use. The skin goes on under all tail directions; SetCatBody later picks the
// direction that shows.
void Manager::SetTypeCatGridFist(GameObject* obj) {
    GameObject* startPiece = ChildObject(obj, kStartPiece);
    GameObject* resting = ChildObject(startPiece, kRestingGroup);
    GameObject* tail = ChildObject(startPiece, kTailGroup);
    for (int skin = 0; skin < kSkins; ++skin) ChildObject(resting, skin)->SetActive(false);
    for (int d = 0; d < kDirections; ++d) {
        for (int skin = 0; skin < kSkins; ++skin) ChildObject(ChildObject(tail, d), skin)->SetActive(false);
    }
    if (indexTypeCat < 0 || indexTypeCat >= kSkins) return;
    ChildObject(resting, indexTypeCat)->SetActive(true);
    for (int d = 0; d < kDirections; ++d) ChildObject(ChildObject(tail, d), indexTypeCat)->SetActive(true);
}

// Type 1 is the resting cat with the head hidden; any other value shows tail and head. SetAddList
// calls it after each handled touch, by path length.
void Manager::SetCatBody(int type) {
    if (BtnGrid.empty()) return;  // no live level
    GameObject* startPiece = ChildObject(BtnGrid.front(), kStartPiece);
    GameObject* resting = ChildObject(startPiece, kRestingGroup);
    GameObject* tail = ChildObject(startPiece, kTailGroup);
    if (type == 1) {
        resting->SetActive(true);
        tail->SetActive(false);
        transCat->gameObject()->SetActive(false);
        return;
    }
    resting->SetActive(false);
    if (BtnGrid.size() >= 2) {
        // e is the start cell as seen from the second, so the tail needs its opposite: with the
        // second cell on the right, e is left and the right tail shows.
        const int e = CheckElement4BesideBack(ParentObject(BtnGrid[0]), ParentObject(BtnGrid[1]));
        indexDir = e;
        for (int d = 0; d < kDirections; ++d) ChildObject(tail, d)->SetActive(false);
        ChildObject(tail, OppositeDirection(e))->SetActive(true);
        tail->SetActive(true);
    }
    transCat->gameObject()->SetActive(true);
}

// The unrotated head faces down. A value that is none of the four directions keeps the present
// rotation.
void Manager::SetRotateCat(int type) {
    float angle = 0;
    switch (type) {
        case Direction::kLeft: angle = -90; break;
        case Direction::kRight: angle = 90; break;
        case Direction::kUp: angle = 180; break;
        case Direction::kDown: angle = 0; break;
        default: return;
    }
    transCat->SetLocalEulerAngles({0, 0, angle});
}

void Manager::SetIdleCat() {
    isIdleCat = true;
    timerIdleCat = 0;
}

void Manager::SetCatAnimation(int index) {
    GameObject* skin = transCat->GetChild(indexTypeCat)->gameObject();
    // The head may still be hidden: on a first extension StartWalk runs before SetCatBody shows
    // it, and the parameter is then left alone.
    if (!skin->activeInHierarchy()) return;
    RequiredComponent<Animator>(skin, "Animator").SetInteger(kAnimationParameter, index);
}

void Manager::StartWalk() { SetCatAnimation(kWalk); }

// isIdleCat means the countdown to the idle animation is running, not that the cat already idles.
// Arrival starts it, and SetIdleCat can start it while the head is still walking.
void Manager::MoveCat() {
    const Vec3 from = transCat->position();
    const Vec3 to = target->position();
    xDistance = std::hypot(to.x - from.x, to.y - from.y);
    const float dt = runtime().time().deltaTime();
    if (xDistance > kArrived) {
        const Vec3 delta = to - from;
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        const float step = speed * dt;
        // Lands on the target when the frame's step would reach it, so the head can't overshoot:
        // with a step of 0.2, a gap of 0.15 ends exactly there.
        transCat->SetPosition(length <= step ? to : from + delta * (step / length));
        if (!isIdleCat) return;
    } else if (!isIdleCat) {
        isIdleCat = true;
        timerIdleCat = 0;
    }
    timerIdleCat += dt;
    if (timerIdleCat > timerDelayIdleCat) {
        timerIdleCat = 0;
        // Cleared so the next arrival can start a new countdown; a cat standing still simply gets
        // the same idle value set again.
        isIdleCat = false;
        SetCatAnimation(kIdle);
    }
}

}  // namespace tabby
