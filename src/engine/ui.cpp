// Placeholder until the real UI model lands.
#include "engine/ui.h"

#include "engine/input.h"
#include "engine/world.h"

namespace engine {
float Canvas::ScaleFactor() const { return 1; }
Rect RectTransform::ScreenRect() const { return {}; }
Vector2 RectTransform::Size() const { return sizeDelta; }
void RectTransform::SetScreenPosition(Vector2) {}
Canvas* RectTransform::GetCanvas() const { return nullptr; }
Rect RectTransform::LocalRectInParent(const Rect& r) const { return r; }
std::string Label::PlainText() const { return text; }
void UiSystem::ProcessInput(const Input&, World&) {}
Button* UiSystem::HitTest(Vector2, World&) const { return nullptr; }
}  // namespace engine
