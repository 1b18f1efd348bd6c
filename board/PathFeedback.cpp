/*
 * Animates a fixed set of sprite pieces over the board and drives the head's shake and hop. Pop
 * and Shrink both go through Start, which claims a piece, dresses it from the visual and shows it;
 * OnUpdate then ages it through Animate until it hides itself. Celebrate only records the path,
 * and AdvanceCelebration feeds its cells to Pop over time. Entry i of running_ describes piece i,
 * so the two lists must keep the same order and size.
 */
#include "board/PathFeedback.h"

#include <algorithm>
#include <cmath>

#include "board/cell_visual.h"
#include "common/board_grid.h"
#include "host/authored_lookup.h"
#include "host/runtime.h"
#include "host/shake.h"
#include "host/sprite_renderer.h"

namespace tabby {

namespace {
constexpr float kPopPeak = 0.4f;  // share of a pop spent growing past full size
constexpr float kPopFrom = 0.9f, kPopOver = 1.14f;
constexpr float kFadeFrom = 0.5f;  // share of a pop after which its colour fades into the tile below

// The clamp matters to Animate: before the fade starts its t is negative, and the result stays at
// a.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

void PlayShake(GameObject* object) {
    if (object == nullptr) return;
    if (auto* shake = object->GetComponent<Shake>()) shake->Play();
}
}  // namespace

PathFeedback::PathFeedback() { celebrated_.reserve(kBoardCells); }

int PathFeedback::PiecesInUse() const {
    return static_cast<int>(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return r.busy; }));
}

void PathFeedback::Pop(const GameObject& visual) { Start(visual, Kind::Pop, popLook, popSeconds); }

void PathFeedback::Shrink(const GameObject& visual) { Start(visual, Kind::Shrink, shrinkLook, shrinkSeconds); }

// With no pieces authored the effects are simply off.
void PathFeedback::Start(const GameObject& visual, Kind kind, const Look& look, float length) {
    if (pieces.empty()) return;
    running_.resize(pieces.size());  // sized once, the first time
    // A free piece, or else the one that has run longest: a burst of moves never waits.
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!running_[i].busy) {
            chosen = i;
            break;
        }
        // Compares the share of the run, not seconds: 0.12 of a 0.2 s shrink (0.6) gives way
        // before 0.11 of a 0.22 s pop (0.5). Unused entries have length 0, but the loop breaks on
        // them before dividing.
        if (running_[i].age / running_[i].length > running_[chosen].age / running_[chosen].length) chosen = i;
    }
    SpriteRenderer* piece = pieces[chosen];
    const auto* body = ChildObject(&visual, CellVisual::kStartPiece)->GetComponent<SpriteRenderer>();
    const Color coat = body != nullptr ? body->color : Color{};
    piece->sprite = look.sprite;  // short names: no allocation
    piece->size = look.size;
    piece->sortingOrder = look.sortingOrder;
    // Blends from white toward the coat: a channel of 0.6 at tint 0.5 becomes 0.8.
    piece->color = {1 + (coat.r - 1) * look.tint, 1 + (coat.g - 1) * look.tint, 1 + (coat.b - 1) * look.tint, 1};
    // Placed once; the piece does not follow the visual afterwards.
    piece->transform()->SetPosition(visual.transform()->position());
    running_[chosen] = {0, length, kind, true};
    // Sets the opening scale and alpha before the piece is shown, so the end state of its last run
    // never appears.
    Animate(chosen, 0);
    piece->gameObject()->SetActive(true);
}

void PathFeedback::Animate(std::size_t i, float dt) {
    Running& r = running_[i];
    r.age += dt;
    SpriteRenderer* piece = pieces[i];
    if (r.age >= r.length) {
        r.busy = false;
        piece->gameObject()->SetActive(false);
        return;
    }
    const float t = r.age / r.length;
    float scale = 0;
    float alpha = 1;
    if (r.kind == Kind::Pop) {
        // Grows from 0.9 to 1.14 in the first 40%, then settles to 1: t = 0.2 gives 1.02, t = 0.7
        // gives 1.07.
        scale = t < kPopPeak ? Lerp(kPopFrom, kPopOver, t / kPopPeak) : Lerp(kPopOver, 1, (t - kPopPeak) / (1 - kPopPeak));
        alpha = Lerp(1, 0, (t - kFadeFrom) / (1 - kFadeFrom));
    } else {
        scale = (1 - t) * (1 - t);  // quick at first, settling into nothing
    }
    piece->transform()->SetLocalScale({scale, scale, 1});
    piece->color.a = alpha;
}

// Only the active skin is shaken, and an object without a Shake is passed over.
void PathFeedback::ShakeHead(GameObject* start) {
    if (head != nullptr && head->gameObject()->activeInHierarchy()) {
        for (int i = 0; i < head->childCount(); ++i) {
            GameObject* skin = head->GetChild(i)->gameObject();
            if (skin->activeSelf()) PlayShake(skin);
        }
        return;
    }
    if (start != nullptr) PlayShake(ChildObject(start, CellVisual::kStartPiece));
}

void PathFeedback::Celebrate(std::span<GameObject* const> path) {
    // Copied because the ripple outlasts this call and the caller's path may change meanwhile.
    celebrated_.assign(path.begin(), path.end());
    nextRipple_ = 0;
    celebrateAge_ = 0;
    // A value above zero marks a celebration as running, so the floor keeps an authored 0 from
    // cancelling it.
    celebrateSeconds_ = std::max(celebrationSeconds, 0.01f);
}

void PathFeedback::AdvanceCelebration(float dt) {
    celebrateAge_ += dt;
    // Each cell pops as the wave reaches it: tail first, the head's cell last.
    const float perCell = celebrateSeconds_ / static_cast<float>(std::max<std::size_t>(celebrated_.size(), 1));
    // A loop, so a long frame pops every cell the wave has passed. With 20 cells in 1 s they are
    // 0.05 s apart, the last at 0.95 s, before the end check below.
    while (nextRipple_ < celebrated_.size() && celebrateAge_ >= perCell * static_cast<float>(nextRipple_)) {
        Pop(*celebrated_[nextRipple_++]);
    }
    if (head == nullptr) return;
    if (celebrateAge_ >= celebrateSeconds_) {
        celebrateSeconds_ = 0;
        head->SetLocalScale({1, 1, 1});
        return;
    }
    const float phase = std::fmod(celebrateAge_, hopSeconds) / hopSeconds;
    // Half a sine wave per hop: the scale leaves 1, peaks at hopScale midway and returns to 1.
    const float s = 1 + (hopScale - 1) * std::sin(phase * 3.14159265f);
    head->SetLocalScale({s, s, 1});
}

void PathFeedback::Clear() {
    for (std::size_t i = 0; i < running_.size(); ++i) {
        running_[i].busy = false;
        pieces[i]->gameObject()->SetActive(false);
    }
    // The head's scale is reset only if a celebration was cut short.
    if (celebrateSeconds_ > 0 && head != nullptr) head->SetLocalScale({1, 1, 1});
    celebrateSeconds_ = 0;
    celebrated_.clear();
    nextRipple_ = 0;
}

void PathFeedback::OnUpdate() {
    const float dt = runtime().time().deltaTime();
    // Runs before the pieces, so a pop it starts already ages in this frame.
    if (celebrateSeconds_ > 0) AdvanceCelebration(dt);
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].busy) Animate(i, dt);
    }
}

}  // namespace tabby
