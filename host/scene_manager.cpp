/*
 * Keeps scene builders by name and carries out at most one pending load. LoadSceneAsync only
 * records the request; Advance later runs the builder through the runtime, or holds progress at
 * 0.9 while activation is not allowed.
 */
#include "host/scene_manager.h"

#include "host/runtime.h"

namespace tabby {

void SceneManager::Register(std::string name, SceneBuilder builder) {
    for (Entry& e : scenes_) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    scenes_.push_back({std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const Entry& e : scenes_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool SceneManager::IsRegistered(std::string_view name) const { return FindEntry(name) != nullptr; }

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    if (FindEntry(name) == nullptr) {
        runtime_.log().LogError("LoadSceneAsync: no scene named '" + std::string(name) + "' is registered");
        return nullptr;
    }
    // Replaces any earlier request, whose SceneLoad then never reports done.
    pending_ = std::make_shared<SceneLoad>();
    pending_->scene_ = std::string(name);
    return pending_;
}

void SceneManager::LoadScene(std::string_view name) { LoadSceneAsync(name); }

void SceneManager::Advance() {
    if (!pending_) return;
    if (!pending_->allow_) {
        pending_->progress_ = 0.9f;
        return;
    }
    // Taken off first: the new scene may itself ask for the next load.
    std::shared_ptr<SceneLoad> load = std::move(pending_);
    pending_.reset();
    // Found again because LoadSceneAsync checked the name and entries are never removed.
    const Entry* entry = FindEntry(load->scene_);
    // A copy, because the running builder may call Register, which can replace this entry or move
    // the vector's storage.
    const SceneBuilder builder = entry->builder;
    active_ = load->scene_;
    runtime_.ActivateScene(builder);
    load->progress_ = 1;
    load->done_ = true;
}

}  // namespace tabby
