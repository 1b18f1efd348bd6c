#include "scene/board/cat_head.h"

#include <memory>
#include <string>

#include "board/CatHeadMood.h"
#include "board/CatHeadUpright.h"
#include "board/cell_visual.h"
#include "host/animator.h"
#include "host/runtime.h"
#include "host/shake.h"
#include "host/sprite_renderer.h"

namespace tabby {

namespace {

constexpr int kHeadLayer = 5;  // above everything on the board

// Frames of one skin, as children: walk 0, walk 1, idle 0 (eyes open), idle 1 (blink), and
// the two happy frames of a full board.
enum Frame { kWalk0 = 0, kWalk1 = 1, kIdle0 = 2, kIdle1 = 3, kHappy0 = 4, kHappy1 = 5, kFrames = 6 };
enum State { kIdleState = 0, kWalkState = 1, kHappyState = 2 };

// A looping clip that shows one frame at a time: `shown[k]` is the frame shown from `times[k]`.
std::shared_ptr<const AnimationClip> FrameClip(const char* name, float length, const Frame (&shown)[2],
                                               const float (&times)[2]) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = true;
    for (int frame = 0; frame < kFrames; ++frame) {
        AnimationTrack track;
        track.path = {frame};
        track.property = AnimatedProperty::Active;
        for (int k = 0; k < 2; ++k) track.keys.push_back({times[k], shown[k] == frame ? 1.0f : 0.0f});
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

std::shared_ptr<const AnimatorController> HeadController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"Index", ParameterType::Int, 0}, {CatHeadMood::kParameter, ParameterType::Int, 0}};
        c->states = {
            // eyes open, a blink of 0.2 s every 2.4 s
            {"Idle", FrameClip("Idle", 2.4f, {kIdle0, kIdle1}, {0.0f, 2.2f}), 1},
            {"Walk", FrameClip("Walk", 0.3f, {kWalk0, kWalk1}, {0.0f, 0.15f}), 1},
            {"Happy", FrameClip("Happy", 0.5f, {kHappy0, kHappy1}, {0.0f, 0.25f}), 1},
        };
        c->transitions = {
            {kAnyState, kHappyState, {{CatHeadMood::kParameter, ConditionMode::Equals, 1}}},
            {kHappyState, kIdleState, {{CatHeadMood::kParameter, ConditionMode::Equals, 0}}},
            {kIdleState, kWalkState, {{"Index", ConditionMode::Equals, 1}}},
            {kWalkState, kIdleState, {{"Index", ConditionMode::Equals, 0}}},
        };
        c->defaultState = kIdleState;
        return c;
    }();
    return controller;
}

}  // namespace

void AddRefusalShake(GameObject* object) {
    auto* shake = object->AddComponent<Shake>();
    shake->amplitude = 0.12f;  // in cells
    shake->seconds = 0.3f;
}

Transform* BuildCatHead(Runtime& runtime, Transform* parent) {
    GameObject* head = runtime.CreateObject("CatHead", parent);
    static const char* const kFrameNames[kFrames] = {"walk_0", "walk_1", "idle_0", "idle_1", "happy_0", "happy_1"};
    for (int skin = 0; skin < CellVisual::kSkins; ++skin) {
        GameObject* look = runtime.CreateObject("Skin " + std::to_string(skin), head->transform());
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::string sprite = "cat_head_" + std::to_string(skin) + "_" + kFrameNames[frame];
            GameObject* picture = runtime.CreateObject(sprite, look->transform());
            auto* renderer = picture->AddComponent<SpriteRenderer>();
            renderer->sprite = sprite;
            renderer->sortingOrder = kHeadLayer;
            picture->SetActive(frame == kIdle0);
        }
        // The animator binds its tracks to the frames when it is enabled, so it comes after them.
        look->AddComponent<Animator>()->SetController(HeadController());
        AddRefusalShake(look);
        look->SetActive(false);
    }
    head->AddComponent<CatHeadUpright>();
    head->AddComponent<CatHeadMood>();
    head->SetActive(false);
    return head->transform();
}

}  // namespace tabby
