#pragma once
// Scenes registered by name with a builder that makes their objects, loaded asynchronously.
//
// LoadSceneAsync returns a load whose progress reads 0 until the start of the next frame,
// then 0.9 ("loaded, waiting for activation") while activation is held back. At the start
// of the first frame in which activation is allowed the load activates: every root object
// not kept with Runtime::DontDestroyOnLoad is destroyed, the builder runs, every component
// of the new scene is created, then the active ones are enabled; progress reads 1 and the
// load is done. Only one load is pending at a time; a newer request replaces an older one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabby {

class Runtime;

using SceneBuilder = std::function<void(Runtime&)>;

class SceneLoad {
public:
    const std::string& sceneName() const { return scene_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void SetAllowSceneActivation(bool allow) { allow_ = allow; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool allow_ = true;
};

class SceneManager {
public:
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // nullptr (and an error in the log) for a scene that is not registered.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    // The same with activation allowed: the scene replaces the current one next frame.
    void LoadScene(std::string_view name);

    const std::string& activeSceneName() const { return active_; }

    // Frame loop: advances the pending load (start of every frame).
    void Advance();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    const Entry* FindEntry(std::string_view name) const;

    Runtime& runtime_;
    std::vector<Entry> scenes_;
    std::shared_ptr<SceneLoad> pending_;
    std::string active_;
};

}  // namespace tabby
