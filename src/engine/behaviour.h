// Behaviours: components with an enabled flag and the lifecycle hooks the world calls.
//
// Lifecycle (see world.h for the frame order):
//   Awake       creation step: when added to an active object, when its object is instantiated
//               (after the whole template is built, in hierarchy order), or at first activation
//   OnEnable    after Awake and whenever it becomes enabled and active again
//   Start       once, in the first-frame phase of the frame after it was created, before its
//               first Update
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable   when disabled, deactivated or destroyed
//   OnDestroy   at the end of the frame in which its object was destroyed
//   OnTriggerEnter / OnTriggerExit   sphere trigger contacts of its object's colliders
//   OnApplicationPause(paused)       the application went to / came back from the background
#pragma once

#include <functional>

#include "engine/game_object.h"
#include "engine/task.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the task's first step at once; the task is owned by this behaviour.
    TaskHandle StartTask(Task task);
    // Stops the task if it is still running (harmless otherwise) and clears the handle.
    void StopTask(TaskHandle& task);
    void StopAllTasks();
    // Calls fn once after delaySeconds of game time; returns the task, so it can be cancelled.
    TaskHandle Invoke(std::function<void()> fn, float delaySeconds);

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class World;
    friend class Physics;
    template <class T>
    friend constexpr bool detail::HasOwnUpdate();
    template <class T>
    friend constexpr bool detail::HasOwnLateUpdate();
    bool IsBehaviour() const final { return true; }
    bool enabled_ = true;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    uint32_t liveTasks_ = 0;
};

}  // namespace engine
