#pragma once
// The runtime: owns the scene objects and runs the frame loop on one thread.
//
// One frame (RunFrame):
//   1. clocks advance; tasks posted from other threads run; a pending scene load advances
//   2. pointer samples: pointer-enter on colliders (a pressed pointer's path is swept so
//      every collider crossed is entered, in crossing order), UI presses, clicks and drags
//   3. keys: this frame's key-down / key-up state (the back key is Escape)
//   4. OnFirstActive of components enabled since the last update step, then OnUpdate of
//      every enabled UpdatingComponent on an active object
//   5. timed routines and delayed calls that are due
//   6. animators
//   7. audio backend; objects destroyed with Destroy go away
//   8. render (a renderer's hook; nothing without one) and a requested screen capture
// Every callback into game code is guarded: an exception it throws (HostError or any other)
// is written to the log as an error, and the loop goes on.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "host/active_list.h"
#include "host/debug_log.h"
#include "host/game_object.h"
#include "host/input.h"
#include "host/main_thread_queue.h"
#include "host/math.h"
#include "host/scene_manager.h"
#include "host/scheduler.h"
#include "host/screen_mapping.h"
#include "host/services.h"
#include "host/time.h"
#include "host/ui_events.h"

namespace tabby {

class AudioBackend;
class Animator;
class BoxCollider;
class Camera;
class Canvas;
class Renderer;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- objects ---------------------------------------------------------------------
    // A new active object, a root or the last child of `parent`. Inside a scene builder its
    // components are created with the rest of the scene; otherwise at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A root that is authored data only: never active, its components get no callbacks.
    // Children made under it are part of the template. Copy it with Instantiate.
    GameObject* CreateTemplate(std::string name);
    // Copies `original` with its components and children as the last child of `parent`
    // (nullptr: a root). The first form keeps the original's local placement; the second
    // puts the copy at a world position with no rotation. The copy keeps the original's
    // active flag; its components are created (all of them) and then enabled as usual.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent, Vec3 worldPosition);
    // The object goes away at the end of the frame; until then it exists and answers.
    void Destroy(GameObject* object);
    // The object (with its children) goes away now: disabled, destroyed callbacks, freed.
    void DestroyImmediate(GameObject* object);
    // Keeps the object's root across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // First root (then depth first) object with that name, active or not; nullptr if none.
    GameObject* FindObject(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // --- frame loop ------------------------------------------------------------------
    void RunFrame(double realSeconds);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    DebugLog& log() { return log_; }
    SceneManager& scenes() { return scenes_; }
    Services& services() { return services_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    // --- view ------------------------------------------------------------------------
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }
    Camera* mainCamera() const;
    ScreenMapping mapping() const;  // with the main camera (or size 5 at the origin)
    Vec2 canvasSize() const { return mapping().canvasSize(); }

    // Every UI graphic under the canvas point, topmost first (raycastTarget graphics of
    // enabled canvases, on active objects). `hits` is cleared first.
    void RaycastUi(Vec2 canvasPoint, std::vector<UiHit>& hits) const;
    // The same at the pointer's current position.
    void RaycastUiAtPointer(std::vector<UiHit>& hits) const;
    // How far (canvas units) a pointer has to move from its press before a drag starts.
    float dragThreshold = 10;

    // --- platform parts --------------------------------------------------------------
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    void SetAudioBackend(AudioBackend* backend) { audio_ = backend; }
    AudioBackend* audioBackend() const { return audio_; }
    // Writes the next rendered frame to a PNG file; without a renderer an error is logged.
    void CaptureScreenshot(std::string path);

    // Lists of enabled parts, for renderers and the frame loop (entries may be nullptr).
    const ActiveList& colliders() const { return colliders_; }
    const ActiveList& animators() const { return animators_; }
    const ActiveList& canvases() const { return canvases_; }
    const ActiveList& cameras() const { return cameras_; }

    // Runs `f`, writing anything it throws to the log as an error about `where`.
    template <class F>
    void Guard(const char* where, F&& f);

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    friend class PointerDispatch;
    friend class BoxCollider;
    friend class Camera;
    friend class Canvas;
    friend class Animator;

    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);
    // Where the object is among its siblings (their end() if it is not there).
    std::vector<std::unique_ptr<GameObject>>::iterator SiblingSlot(GameObject& object);
    // Objects come from the memory of destroyed ones when there is some: a level's copy is
    // about as big as the one it replaces, so a level change barely touches the heap.
    std::unique_ptr<GameObject> MakeObject(std::string name);
    void Recycle(std::unique_ptr<GameObject> object);
    GameObject* NewObject(std::string name, GameObject* parent, bool asTemplate, bool pending);
    void AttachComponent(GameObject& object, Component& component);
    void CreatePass(GameObject& object);
    void JoinScene(GameObject& object);
    static bool ShouldBeActive(const GameObject& object, bool parentActive);
    void RefreshHierarchy(GameObject& object);
    void FlipHierarchy(GameObject& object);  // the object's active-in-hierarchy state is stale
    void RefreshComponent(Component& component);
    void ReleaseComponent(Component& component);
    void Reparent(GameObject& object, GameObject* parent);
    GameObject* CopyTree(const GameObject& original, GameObject* parent, CopyMap& map);
    GameObject* Copy(const GameObject& original, GameObject* under, const Vec3* worldPosition);
    void ActivateScene(const SceneBuilder& builder);
    void RunStarts();
    void RunUpdates();
    void RunAnimators();
    void RunDestroys();
    void RunRender();

    Time time_;
    Input input_;
    DebugLog log_;
    SceneManager scenes_{*this};
    Services services_;
    MainThreadQueue mainThread_;
    Scheduler scheduler_;

    static constexpr std::size_t kSpareObjects = 1024;
    std::vector<std::unique_ptr<GameObject>> spareObjects_;  // destroyed, emptied, ready for reuse
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<ObjectRef> building_;  // roots made by the scene builder that is running
    int buildDepth_ = 0;

    ActiveList updates_{0, 1024};
    ActiveList colliders_{1};
    ActiveList animators_{1};
    ActiveList canvases_{1, 16};
    ActiveList cameras_{1, 8};
    std::vector<Component*> pendingStarts_;
    mutable std::vector<const Component*> canvasOrder_;
    std::vector<ObjectRef> pendingDestroys_;

    std::unique_ptr<class PointerDispatch> pointer_;
    Vec2 screen_{1080, 1920};
    Renderer* renderer_ = nullptr;
    AudioBackend* audio_ = nullptr;
    std::string capturePath_;
    bool quitRequested_ = false;
};

template <class F>
void Runtime::Guard(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log_.LogError(std::string(where) + ": " + e.what());
    } catch (...) {
        log_.LogError(std::string(where) + ": unknown error");
    }
}

}  // namespace tabby
