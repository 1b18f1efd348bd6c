// Runtime::RunFrame and its steps, in the order of the frame.

#include <algorithm>

#include "host/animator.h"
#include "host/audio.h"
#include "host/camera.h"
#include "host/pointer_dispatch.h"
#include "host/renderer.h"
#include "host/runtime.h"

namespace tabby {

// Runs one frame, where the order of the steps is part of the behaviour. Pointer samples go out
// before ApplyKeys, so their handlers do not see this frame's key presses yet. Starts come before
// updates, so a component started now can also update now. Destroys come before the render, so
// what they remove is not drawn. The four lists are compacted last, when no step is walking them
// by index.
void Runtime::RunFrame(double realSeconds) {
    time_.BeginFrame(realSeconds);
    mainThread_.RunPending([this](std::function<void()>& task) { Guard("main-thread task", task); });
    scenes_.Advance();
    pointer_->DispatchQueued();
    input_.ApplyKeys();
    RunStarts();
    RunUpdates();
    scheduler_.Step(time_, log_);
    RunAnimators();
    if (audio_ != nullptr) audio_->Advance(realSeconds);
    RunDestroys();
    RunRender();
    input_.ClearFrameKeys();
    colliders_.Compact();
    animators_.Compact();
    canvases_.Compact();
    cameras_.Compact();
}

void Runtime::RunStarts() {
    // Components enabled by an OnFirstActive are started in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (c == nullptr) continue;
        c->startPending_ = false;
        if (!c->live_ || c->started_) continue;
        // Set before the callback, so a callback that fails is not run a second time.
        c->started_ = true;
        Guard("OnFirstActive", [&] { c->OnFirstActive(); });
    }
    pendingStarts_.clear();
}

void Runtime::RunUpdates() {
    // The count is fixed up front: with 5 entries, one appended by an OnUpdate lands at index 5
    // and waits for the next frame.
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updates_[i];
        if (c == nullptr || !c->started_) continue;
        // Only UpdatingComponents join this list (RefreshComponent).
        Guard("OnUpdate", [&] { static_cast<UpdatingComponent*>(c)->OnUpdate(); });
    }
    updates_.Compact();
}

void Runtime::RunAnimators() {
    const float real = time_.unscaledDeltaTime();
    const float game = time_.deltaTime();
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* animator = static_cast<Animator*>(animators_[i])) animator->Step(real, game);
    }
}

void Runtime::RunDestroys() {
    // Destroy callbacks may ask for more destruction; that happens in this same pass.
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        if (GameObject* object = pendingDestroys_[i].get()) DestroyImmediate(object);
    }
    pendingDestroys_.clear();
}

void Runtime::RunRender() {
    if (renderer_ != nullptr) Guard("Render", [&] { renderer_->Render(*this); });
    // An empty path means no request. A capture that fails is logged and its path cleared as well,
    // so it is tried once.
    if (capturePath_.empty()) return;
    if (renderer_ == nullptr) {
        log_.LogError("Screenshot " + capturePath_ + " was not written: screen capture is unavailable without a renderer");
    } else if (Result<void> written = renderer_->CaptureScreenshot(capturePath_); !written.ok()) {
        log_.LogError("Screenshot " + capturePath_ + " was not written: " + written.error());
    }
    capturePath_.clear();
}

void Runtime::CaptureScreenshot(std::string path) { capturePath_ = std::move(path); }

void Runtime::ActivateScene(const SceneBuilder& builder) {
    // Listed as refs first, since destroying a root can change the vectors walked here.
    std::vector<ObjectRef> leaving;
    for (const auto& root : roots_) {
        if (!root->persistent_) leaving.push_back(root->Ref());
    }
    for (const auto& root : templates_) {
        if (!root->persistent_) leaving.push_back(root->Ref());
    }
    for (const ObjectRef& ref : leaving) DestroyImmediate(ref.get());

    ++buildDepth_;
    Guard("building scene", [&] { builder(*this); });
    --buildDepth_;
    std::vector<ObjectRef> built;
    // Moved to a local list, so objects added to building_ during the passes below do not disturb
    // the loops.
    built.swap(building_);
    for (const ObjectRef& ref : built) {
        if (GameObject* o = ref.get()) CreatePass(*o);
    }
    // Joining waits until the CreatePass loop is through; the ref is checked again because that
    // pass may have destroyed the object.
    for (const ObjectRef& ref : built) {
        if (GameObject* o = ref.get()) JoinScene(*o);
    }
}

Camera* Runtime::mainCamera() const {
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        if (cameras_[i] != nullptr) return static_cast<Camera*>(cameras_[i]);
    }
    return nullptr;
}

// Worked out afresh on each call, so a camera moved by one pointer handler already counts for the
// next sample. Without a camera the default view is used.
ScreenMapping Runtime::mapping() const {
    CameraView view;
    if (const Camera* camera = mainCamera()) {
        view.center = camera->transform()->position().xy();
        view.orthographicSize = camera->orthographicSize;
    }
    return ScreenMapping(screen_, view);
}

}  // namespace tabby
