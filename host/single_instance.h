#pragma once
// The one live instance of a controller, reachable through a static member under the name
// the game gives it:
//
//     class Manager : public Component {
//     public:
//         inline static SingleInstance<Manager> Instance;
//     protected:
//         void OnCreate() override { Instance.Claim(this); }
//         void OnDestroy() override { Instance.Release(this); }
//     };
//
// It reads like the pointer it holds (`Manager::Instance->...`, `if (Manager::Instance)`),
// but only the controller itself can set it, through the two kinds of registration below.

#include <string>

#include "host/host_error.h"

namespace tabby {

template <class T>
class SingleInstance {
public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    operator T*() const { return instance_; }
    T* operator->() const { return instance_; }

    // The instance, for a caller that cannot go on without it: a scene built without this
    // controller is an authoring fault, reported by name.
    T& Required(const char* name) const {
        if (instance_ == nullptr) throw HostError(std::string("no ") + name + " in the scene");
        return *instance_;
    }

    // A controller of the play scene: the newest one takes over, so the controllers of a
    // reloaded scene replace the old ones.
    void Claim(T* self) { instance_ = self; }
    // Clears only its own registration: an old scene torn down after the new one was created
    // must not take the new controller's place away.
    void Release(const T* self) {
        if (instance_ == self) instance_ = nullptr;
    }

    // A controller that lives for the whole run: the first one is kept and survives scene
    // loads; a later one removes its own object and returns false, and should then do
    // nothing more. Its OnDestroy still runs and must check `Instance == this`. (The caller
    // includes host/runtime.h.)
    bool KeepFirst(T* self) {
        if (instance_ != nullptr && instance_ != self) {
            self->runtime().Destroy(self->gameObject());
            return false;
        }
        instance_ = self;
        self->runtime().DontDestroyOnLoad(self->gameObject());
        return true;
    }

private:
    T* instance_ = nullptr;
};

}  // namespace tabby
