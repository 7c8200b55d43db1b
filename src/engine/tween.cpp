// Placeholder until the real tween engine lands.
#include "engine/tween.h"

#include "engine/world.h"

namespace engine {
struct TweenManager::Impl {};
float Evaluate(Ease, float t) { return t; }
bool Tween::IsActive() const { return false; }
bool Tween::IsPlaying() const { return false; }
void Tween::Kill(bool) {}
void Tween::Pause() {}
void Tween::Play() {}
void Tween::Restart() {}
void Tween::Complete() {}
Tween& Tween::SetEase(Ease) { return *this; }
Tween& Tween::SetDelay(float) { return *this; }
Tween& Tween::SetUnscaled(bool) { return *this; }
Tween& Tween::SetLoops(int, LoopType) { return *this; }
Tween& Tween::SetAutoKill(bool) { return *this; }
Tween& Tween::OnComplete(std::function<void()>) { return *this; }
Tween& Tween::OnKill(std::function<void()>) { return *this; }
Tween& Tween::Append(Tween) { return *this; }
Tween& Tween::AppendInterval(float) { return *this; }
Tween& Tween::Join(Tween) { return *this; }
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
Tween TweenManager::Move(Transform&, Vector3, float) { return {}; }
Tween TweenManager::LocalMove(Transform&, Vector3, float) { return {}; }
Tween TweenManager::Scale(Transform&, Vector3, float) { return {}; }
Tween TweenManager::PunchScale(Transform&, Vector3, float, int, float) { return {}; }
Tween TweenManager::AnchoredPosition(RectTransform&, Vector2, float) { return {}; }
Tween TweenManager::AnchoredPositionX(RectTransform&, float, float) { return {}; }
Tween TweenManager::Color(Image&, engine::Color, float) { return {}; }
Tween TweenManager::Color(Label&, engine::Color, float) { return {}; }
Tween TweenManager::Fade(Image&, float, float) { return {}; }
Tween TweenManager::Value(float, float, float, std::function<void(float)>, ObjectId) { return {}; }
Tween TweenManager::Sequence() { return {}; }
int TweenManager::Kill(const Transform&, bool) { return 0; }
int TweenManager::Kill(const void*, bool) { return 0; }
int TweenManager::KillAll(bool) { return 0; }
void TweenManager::Update(float, float) {}
size_t TweenManager::ActiveCount() const { return 0; }
TweenManager& Tweens() { return World::Current().Tweens(); }
}  // namespace engine
