// Scenes: registered builders, the deferred switch and the objects that survive it.
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const {
    return scenes_.count(name) > 0;
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered; staying in '" + activeScene_ + "'");
        return;
    }
    // Only notes the request, which EndOfFrame serves; a later call in the same frame replaces the
    // name.
    pendingScene_ = name;
    sceneRequested_ = true;
}

void World::LoadSceneImmediate(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered; staying in '" + activeScene_ + "'");
        return;
    }
    SwitchScene(name);
}

void World::SwitchScene(const std::string& name) {
    // The roots are collected first, so the destroying loop does not walk roots_ itself.
    std::vector<GameObject*> old;
    for (GameObject* r : roots_)
        if (!r->survivesSceneLoad_) old.push_back(r);
    for (GameObject* r : old) Destroy(*r);
    DestroyPending();
    activeScene_ = name;
    // operator[] would insert an empty builder for an unknown name, so LoadScene and
    // LoadSceneImmediate check the name beforehand.
    scenes_[name](*this);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root because SwitchScene tests roots only; the whole hierarchy is kept.
    object.transform_.Root()->owner_->survivesSceneLoad_ = true;
}

}  // namespace engine
