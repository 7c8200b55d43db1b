// The UI over the scene: power numbers over the crowds, the canvases and the statistics overlay.
#include "render/scene_passes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/accessibility.h"
#include "engine/ui.h"

namespace render::scene {

using engine::Vector3;

UiPass::~UiPass() {
    if (!GlLoaded()) return;
    gl::DeleteBuffers(1, &vertices_.id);
    gl::DeleteBuffers(1, &indices_);
    gl::DeleteVertexArrays(1, &vao_);
    if (atlasTexture_) gl::DeleteTextures(1, &atlasTexture_);
}

void UiPass::Init(const std::string& fontPath, const std::string& iconCellsPath) {
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vertices_.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_.id);
    Attrib(0, 2, sizeof(UiVertex), offsetof(UiVertex, x), false);
    Attrib(1, 2, sizeof(UiVertex), offsetof(UiVertex, u), false);
    Attrib(2, 4, sizeof(UiVertex), offsetof(UiVertex, r), false);
    gl::GenBuffers(1, &indices_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);  // recorded in the VAO
    gl::BindVertexArray(0);

    atlas_.Build(fontPath, iconCellsPath);
    gl::GenTextures(1, &atlasTexture_);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::kSize, UiAtlas::kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   atlas_.Pixels().data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UiPass::Clear() {
    worldLabels_.clear();
    canvases_.clear();
}

void UiPass::AddCanvas(const engine::Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiPass::Build(const SceneView& view, int width, int height, std::string_view overlay) {
    batch_.Clear();
    const float screenScale = static_cast<float>(height) / 1920.0f;
    std::stable_sort(
        canvases_.begin(), canvases_.end(),
        [](const engine::Canvas* a, const engine::Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    obstacles_.clear();
    screenArea_ = static_cast<float>(width) * static_cast<float>(height);
    // The canvases, and on the way the panels the world labels keep off (laid out below).
    for (const engine::Canvas* canvas : canvases_) AddTree(canvas->GetGameObject(), canvas->ScaleFactor());
    if (!overlay.empty()) AddOverlay(overlay, screenScale);
    labelsFrom_ = batch_.QuadCount();
    AddWorldLabels(view, width, height, screenScale);
}

void UiPass::AddWorldLabels(const SceneView& view, int width, int height, float screenScale) {
    // Power numbers and name tags over the crowds: projected, at a size that reads on a phone and
    // never below the smallest that reads at all, then laid out so none covers another.
    const float labelScale = std::max(screenScale, kMinWorldLabelScale);
    layoutLabels_.clear();
    drawn_.clear();
    for (const engine::Label* label : worldLabels_) {
        if (label->text.empty() || label->color.a <= 0) continue;
        const Vector3 p = label->GetTransform().Position();
        const float* m = view.viewProj.m;
        float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (cw <= 1e-4f) continue;  // behind the camera
        float sx = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
        float sy = (cy / cw * 0.5f + 0.5f) * static_cast<float>(height);
        const float px = label->fontSize * labelScale * engine::TextScale();
        sx += label->screenOffset.x * labelScale;
        sy += label->screenOffset.y * labelScale;
        const engine::Vector2 size = batch_.BadgeSize(label->text, px, label->bold);
        const float w = size.x, h = size.y;
        const engine::Transform* parent = label->GetTransform().Parent();
        const int group =
            static_cast<int>(parent ? parent->GetGameObject().Id().index : label->GetGameObject().Id().index);
        layoutLabels_.push_back({{sx - w * 0.5f, sy - h * 0.5f, w, h}, group, label->layoutPriority, cw});
        drawn_.push_back({label, px});
    }
    layout_.Solve(layoutLabels_, obstacles_, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    for (size_t i = 0; i < layoutLabels_.size(); ++i) {
        const LayoutLabel& l = layoutLabels_[i];
        if (!l.shown) continue;
        // Laid out with the others (it may still move one), but off the screen it draws nothing.
        const float margin = l.rect.height;
        const float x = l.rect.x + l.shift.x, y = l.rect.y + l.shift.y;
        if (x + l.rect.width + margin < 0 || y + l.rect.height + margin < 0 ||
            x - margin > static_cast<float>(width) || y - margin > static_cast<float>(height))
            continue;
        const engine::Label* label = drawn_[i].label;
        const engine::Vector2 centre = l.rect.Center();
        batch_.AddBadge(label->text, {centre.x + l.shift.x, centre.y + l.shift.y}, drawn_[i].px, label->color,
                        label->pill, label->bold);
    }
}

void UiPass::AddTree(const engine::GameObject& object, float scale) {
    if (!object.ActiveInHierarchy()) return;
    const auto* rt = object.GetComponent<engine::RectTransform>();
    if (rt) {
        const engine::Image* image = object.GetComponent<engine::Image>();
        if (image && image->IsActiveAndEnabled()) {
            const engine::Rect r = rt->ScreenRect();
            // Panels and counters the world labels keep off; a panel over most of the screen is a
            // backdrop.
            if (image->color.a > 0.05f && r.width > 0 && r.height > 0 &&
                r.width * r.height < screenArea_ * 0.2f)
                obstacles_.push_back(r);
            // Icons follow their object's turn about the screen axis (arrows); panels stay square.
            const Vector3 right = object.GetTransform().Rotation() * Vector3{1, 0, 0};
            const float turn = std::atan2(right.y, right.x);
            if (image->sprite >= 2 && std::fabs(turn) > 1e-4f && std::isfinite(turn))
                batch_.AddRotatedIcon(r, image->color, image->sprite, turn);
            else
                batch_.AddImage(r, image->color, image->sprite, scale);
        }
        const engine::Label* label = object.GetComponent<engine::Label>();
        // Text grows and shrinks with its rect's scale (pop-ups, punches); at zero it is not drawn.
        const engine::Vector3 ls = object.GetTransform().LossyScale();
        const float textScale = std::min(std::fabs(ls.x), std::fabs(ls.y));
        if (label && label->IsActiveAndEnabled() && textScale > 1e-3f) {
            // The player's text size, down to what the box still holds (the batch shrinks and wraps).
            const float authored = label->fontSize * scale * textScale;
            batch_.AddText(label->text, rt->ScreenRect(), authored * engine::TextScale(), label->color,
                           label->align, false, false, authored * UiBatch::kMinTextScale);
        }
    }
    for (const engine::Transform* child : object.GetTransform().Children())
        AddTree(child->GetGameObject(), scale);
}

void UiPass::AddOverlay(std::string_view overlay, float screenScale) {
    const float px = std::max(14.0f, 28.0f * screenScale);
    const float bw = std::max(batch_.MeasureWidth(overlay, px) + px, px * 8);
    const float bh = px * 4.2f;
    // Bottom left, above the advert strip: the top left is the leaderboard's.
    const engine::Rect box{8, 170.0f * screenScale, bw, bh};
    batch_.AddRoundedRect(box, {0, 0, 0, 0.55f}, px * 0.4f);
    batch_.AddText(overlay, {box.x + px * 0.5f, box.y, box.width - px, box.height}, px, {1, 1, 1, 1},
                   engine::Label::Align::Left, false);
}

namespace {
constexpr size_t kIndicesPerQuad = 6;

void DrawQuads(size_t first, size_t count) {
    if (count == 0) return;
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kIndicesPerQuad), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(first * kIndicesPerQuad * sizeof(uint32_t)));
}
}  // namespace

int UiPass::Draw(const Programs& programs, int width, int height) {
    const auto& v = batch_.Vertices();
    const size_t quads = batch_.QuadCount();
    if (quads == 0) return 0;
    state::DepthTest(false);
    state::Blend(true);
    state::UseProgram(programs.ui);
    state::Uniform2f(programs.uiScreen, static_cast<float>(width), static_cast<float>(height));
    state::Uniform1i(programs.uiAtlas, 0);
    state::BindTexture(0, atlasTexture_);
    state::BindVertexArray(vao_);
    if (quads > indexedQuads_) {  // the VAO's index buffer, grown with room
        indexedQuads_ = std::max<size_t>({quads, indexedQuads_ * 2, 256});
        std::vector<uint32_t> index(indexedQuads_ * kIndicesPerQuad);
        for (size_t q = 0; q < indexedQuads_; ++q) {
            const auto c = static_cast<uint32_t>(q * UiBatch::kVerticesPerQuad);
            const uint32_t quad[kIndicesPerQuad] = {c, c + 1, c + 2, c, c + 2, c + 3};
            std::copy(quad, quad + kIndicesPerQuad,
                      index.begin() + static_cast<std::ptrdiff_t>(q * kIndicesPerQuad));
        }
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(uint32_t)),
                       index.data(), GL_STATIC_DRAW);
    }
    vertices_.Upload(v.data(), v.size() * sizeof(UiVertex));
    const size_t labels = std::min(labelsFrom_, quads);
    DrawQuads(labels, quads - labels);  // under the canvases, as they always were
    DrawQuads(0, labels);
    return (labels < quads ? 1 : 0) + (labels > 0 ? 1 : 0);
}

}  // namespace render::scene
