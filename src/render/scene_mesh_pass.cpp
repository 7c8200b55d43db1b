// The 3D scene's meshes: the ground, flat decals on it, the lit cubes and borders, and the models.
#include "render/scene_passes.h"

#include <cstring>

#include "engine/accessibility.h"
#include "engine/animator.h"
#include "engine/mesh_renderer.h"
#include "engine/model.h"
#include "render/ground_texture.h"

namespace render::scene {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

constexpr Color kGrey{0.6f, 0.6f, 0.62f, 1};

Color MaterialColor(const engine::MeshRenderer& mr, size_t slot, Color fallback) {
    const engine::Material* m = mr.MaterialAt(slot);
    return m ? engine::DisplayColor(*m) : fallback;
}

void PushFlat(std::vector<FlatInstance>& out, Vector3 p, float y, float inner, float outer, Color c,
              float softIn, float softOut) {
    out.push_back({{p.x, p.y + y, p.z}, {inner, outer}, {c.r, c.g, c.b, c.a}, {softIn, softOut}});
}

void SetUpLitMesh(LitMesh& m, const std::vector<LitVertex>& vertices) {
    // Shared corners become one indexed vertex, so the vertex stage runs once per corner.
    std::vector<LitVertex> unique;
    std::vector<uint16_t> indices;
    indices.reserve(vertices.size());
    for (const LitVertex& v : vertices) {
        size_t found = unique.size();
        for (size_t i = unique.size(); i-- > 0 && unique.size() - i <= 24;) {  // a box's own corners
            if (std::memcmp(&unique[i], &v, sizeof v) == 0) {
                found = i;
                break;
            }
        }
        if (found == unique.size()) unique.push_back(v);
        indices.push_back(static_cast<uint16_t>(found));
    }
    gl::GenVertexArrays(1, &m.vao);
    gl::BindVertexArray(m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(LitVertex)), unique.data(),
                   GL_STATIC_DRAW);
    gl::GenBuffers(1, &m.ibo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);  // recorded in the VAO
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                   indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(indices.size());
    Attrib(0, 3, sizeof(LitVertex), offsetof(LitVertex, px), false);
    Attrib(1, 3, sizeof(LitVertex), offsetof(LitVertex, nx), false);
    Attrib(2, 4, sizeof(LitVertex), offsetof(LitVertex, r), false);
    gl::GenBuffers(1, &m.instances.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.instances.id);
    Attrib(3, 3, sizeof(LitInstance), offsetof(LitInstance, pos), true);
    Attrib(4, 4, sizeof(LitInstance), offsetof(LitInstance, rot), true);
    Attrib(5, 3, sizeof(LitInstance), offsetof(LitInstance, scale), true);
    Attrib(6, 4, sizeof(LitInstance), offsetof(LitInstance, color), true);
}

}  // namespace

MeshPass::~MeshPass() {
    if (!GlLoaded()) return;
    for (LitMesh& m : lit_) {
        gl::DeleteBuffers(1, &m.vbo);
        gl::DeleteBuffers(1, &m.ibo);
        gl::DeleteBuffers(1, &m.instances.id);
        gl::DeleteVertexArrays(1, &m.vao);
    }
    GLuint buffers[] = {groundVbo_, groundInstances_.id, flatVbo_, flatInstances_.id};
    gl::DeleteBuffers(4, buffers);
    GLuint vaos[] = {groundVao_, flatVao_, skyVao_};
    gl::DeleteVertexArrays(3, vaos);
    for (auto& entry : groundTextures_) gl::DeleteTextures(1, &entry.second);
    gl::DeleteTextures(1, &plainGround_);
}

void MeshPass::Init() {
    SetUpLitMesh(lit_[kCubeBucket], BuildCube());
    SetUpLitMesh(lit_[kBorderBucket], BuildBorder());
    InitGround();
    InitFlats();
    gl::GenVertexArrays(1, &skyVao_);
}

void MeshPass::InitGround() {
    // A unit quad as a strip.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl::GenVertexArrays(1, &groundVao_);
    gl::BindVertexArray(groundVao_);
    gl::GenBuffers(1, &groundVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    Attrib(0, 2, 2 * sizeof(float), 0, false);
    gl::GenBuffers(1, &groundInstances_.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, groundInstances_.id);
    Attrib(1, 3, sizeof(GroundInstance), offsetof(GroundInstance, center), true);
    Attrib(2, 2, sizeof(GroundInstance), offsetof(GroundInstance, size), true);
    Attrib(3, 4, sizeof(GroundInstance), offsetof(GroundInstance, color), true);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &plainGround_);
    gl::BindTexture(GL_TEXTURE_2D, plainGround_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint MeshPass::GroundTexture(const engine::MeshRenderer& mr, Color base) {
    if (!mr.ground) return plainGround_;
    const uint64_t key = GroundTextureKey(*mr.ground, base);
    auto found = groundTextures_.find(key);
    if (found != groundTextures_.end()) return found->second;
    // Built the first time a look shows (a level's start), then kept: a handful of looks at most.
    const std::vector<uint8_t> texels = BuildGroundTexture(*mr.ground, base);
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kGroundTextureSize, kGroundTextureSize, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texels.data());
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    groundTextures_.emplace(key, id);
    return id;
}

void MeshPass::InitFlats() {
    std::vector<float> annulus = BuildAnnulus(64);
    flatVertexCount_ = static_cast<GLsizei>(annulus.size() / 3);
    gl::GenVertexArrays(1, &flatVao_);
    gl::BindVertexArray(flatVao_);
    gl::GenBuffers(1, &flatVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(annulus.size() * sizeof(float)), annulus.data(),
                   GL_STATIC_DRAW);
    Attrib(0, 3, 3 * sizeof(float), 0, false);
    gl::GenBuffers(1, &flatInstances_.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatInstances_.id);
    Attrib(1, 3, sizeof(FlatInstance), offsetof(FlatInstance, center), true);
    Attrib(2, 2, sizeof(FlatInstance), offsetof(FlatInstance, radii), true);
    Attrib(3, 4, sizeof(FlatInstance), offsetof(FlatInstance, color), true);
    Attrib(4, 2, sizeof(FlatInstance), offsetof(FlatInstance, soft), true);
}

void MeshPass::Clear() {
    for (LitMesh& m : lit_) m.pending.clear();
    models_.Clear();
    grounds_.clear();
    groundTexturesNow_.clear();
    sky_ = nullptr;
    tints_.clear();
    shadows_.clear();
    discs_.clear();
    rings_.clear();
    zoneRings_.clear();
}

void MeshPass::Add(const engine::MeshRenderer& mr, double now) {
    if (!mr.visible) return;
    const engine::Transform& tr = mr.GetTransform();
    const Vector3 p = tr.Position();
    const Vector3 s = tr.LossyScale();
    const std::string& mesh = mr.mesh;
    if (mesh != lastMesh_) {  // members come one after another: their name is compared once
        lastMesh_ = mesh;
        lastBuiltIn_ = engine::ModelLibrary::IsBuiltIn(mesh);
    }
    if (!lastBuiltIn_) {
        // A soft blob on the ground under every model, members and props alike.
        if (models_.Add(mr, p, s, now))
            PushFlat(shadows_, {p.x, 0, p.z}, 0.012f, 0, 0.34f * std::max(s.x, s.z),
                     {0.1f, 0.12f, 0.2f, 0.34f}, 0, 0.9f);
    } else if (mesh == "cube" || mesh == "border") {
        LitMesh& m = lit_[mesh == "cube" ? kCubeBucket : kBorderBucket];
        const Quaternion q = tr.Rotation();
        const Color c = MaterialColor(mr, 0, kGrey);
        m.pending.push_back({{p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z}, {c.r, c.g, c.b, 1}});
    } else if (mesh == "ground") {
        const Color c = MaterialColor(mr, 0, {0.93f, 0.94f, 0.9f, 1});
        const GLuint texture = GroundTexture(mr, c);
        const Color tint = texture == plainGround_ ? c : Color{1, 1, 1, 1};  // else baked in
        // The alpha carries the repeat size, so grounds that share a texture and size draw together.
        const float scale = mr.ground ? std::max(mr.ground->scale, 0.5f) : 8.0f;
        grounds_.push_back({{p.x, p.y, p.z}, {s.x, s.z}, {tint.r, tint.g, tint.b, scale}});
        groundTexturesNow_.push_back(texture);
        if (!sky_) sky_ = mr.ground;
    } else if (mesh == "ring") {
        AddRing(mr, p, s);
    } else if (mesh == "disc") {
        PushFlat(discs_, p, 0.016f, 0, 0.5f * s.x, MaterialColor(mr, 0, kGrey), 0, 0.04f);
    } else if (mesh == "zone") {
        const float r = 0.5f * s.x;
        // Outside the zone the ground dims, then takes the zone's tint: the way back reads at a glance.
        PushFlat(tints_, p, 0.006f, r, r + 2000, {0.06f, 0.05f, 0.12f, 0.3f}, 0.0005f, 0);
        PushFlat(tints_, p, 0.008f, r, r + 2000, MaterialColor(mr, 1, {1.0f, 0.35f, 0.3f, 0.22f}), 0.0005f,
                 0);
        PushFlat(zoneRings_, p, 0.024f, std::max(0.0f, r - 0.35f), r,
                 MaterialColor(mr, 0, {1.0f, 0.3f, 0.25f, 0.95f}), 0.2f, 0.2f);
    }
}

void MeshPass::AddRing(const engine::MeshRenderer& mr, Vector3 p, Vector3 s) {
    const float outer = 0.5f * s.x;
    const Color c = MaterialColor(mr, 0, kGrey);
    if (mr.variant == "player") {
        const float w = std::clamp(outer * 0.16f, 0.14f, 0.6f);
        PushFlat(rings_, p, 0.02f, outer - w, outer, c, 0.25f, 0.25f);
        PushFlat(rings_, p, 0.021f, outer, outer + w * 0.45f, {1, 1, 1, 0.9f}, 0.2f, 0.4f);
        PushFlat(discs_, p, 0.016f, 0, outer - w, {c.r, c.g, c.b, c.a * 0.18f}, 0, 0.1f);
    } else {
        const float w = std::clamp(outer * 0.1f, 0.08f, 0.4f);
        PushFlat(rings_, p, 0.02f, outer - w, outer, c, 0.25f, 0.25f);
    }
}

int MeshPass::Draw(const Programs& programs, const SceneView& view) {
    int draws = 0;
    draws += DrawGrounds(programs);  // opaque
    draws += DrawLit(programs);
    draws += models_.Draw(programs, view);
    // At the far plane, after what hides it: the depth test leaves it only the pixels nothing
    // covered, the same ones it showed in when drawn first (nothing opaque blends).
    draws += DrawSky(programs);
    // The blended flats last, next to the particles: blending and the depth mask change twice a
    // frame instead of four times. Depth-tested without writing depth, they still lie under what
    // stands on them, but for the sliver of a foot or a wall below their few millimetres.
    draws += DrawFlats(programs);
    return draws;
}

int MeshPass::DrawSky(const Programs& programs) {
    if (!sky_) return 0;
    // Behind everything, at the far plane: the depth it writes is the cleared one.
    state::Blend(false);
    state::DepthMask(true);
    state::UseProgram(programs.sky);
    state::Uniform3f(programs.skyTop, sky_->skyTop.r, sky_->skyTop.g, sky_->skyTop.b);
    state::Uniform3f(programs.skyHorizon, sky_->skyHorizon.r, sky_->skyHorizon.g, sky_->skyHorizon.b);
    state::BindVertexArray(skyVao_);  // no attributes: the corners come from the vertex index
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    return 1;
}

int MeshPass::DrawGrounds(const Programs& programs) {
    if (grounds_.empty()) return 0;
    state::Blend(false);
    state::DepthMask(true);
    state::UseProgram(programs.ground);
    state::Uniform1i(programs.groundTexture, 0);
    state::BindVertexArray(groundVao_);
    int draws = 0;
    // One draw per texture and repeat size; a level has one ground, so this is one draw.
    for (size_t i = 0; i < grounds_.size();) {
        groundRun_.clear();
        const GLuint texture = groundTexturesNow_[i];
        const float scale = grounds_[i].color[3];
        size_t j = i;
        for (; j < grounds_.size() && groundTexturesNow_[j] == texture && grounds_[j].color[3] == scale; ++j)
            groundRun_.push_back(grounds_[j]);
        state::BindTexture(0, texture);
        state::Uniform1f(programs.groundScale, scale);
        groundInstances_.Upload(groundRun_.data(), groundRun_.size() * sizeof(GroundInstance));
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(groundRun_.size()));
        ++draws;
        i = j;
    }
    return draws;
}

int MeshPass::DrawFlats(const Programs& programs) {
    // Everything flat on the ground in one blended draw, bottom layer first: zone tint, shadows,
    // discs, rings, the zone's edge.
    flats_.clear();
    for (auto* layer : {&tints_, &shadows_, &discs_, &rings_, &zoneRings_})
        flats_.insert(flats_.end(), layer->begin(), layer->end());
    if (flats_.empty()) return 0;
    state::Blend(true);
    state::DepthMask(false);
    state::UseProgram(programs.flat);
    state::BindVertexArray(flatVao_);
    flatInstances_.Upload(flats_.data(), flats_.size() * sizeof(FlatInstance));
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, flatVertexCount_, static_cast<GLsizei>(flats_.size()));
    return 1;
}

int MeshPass::DrawLit(const Programs& programs) {
    if (lit_[kCubeBucket].pending.empty() && lit_[kBorderBucket].pending.empty()) return 0;
    state::Blend(false);
    state::DepthMask(true);
    state::UseProgram(programs.lit);
    const Vector3 light = Vector3{-0.35f, 1.0f, -0.55f}.Normalized();
    state::Uniform3f(programs.litLight, light.x, light.y, light.z);
    int draws = 0;
    for (LitMesh& m : lit_) {
        if (m.pending.empty()) continue;
        state::BindVertexArray(m.vao);
        m.instances.Upload(m.pending.data(), m.pending.size() * sizeof(LitInstance));
        gl::DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(m.pending.size()));
        ++draws;
    }
    return draws;
}

int MeshPass::Figures() const {
    return models_.Instances();
}

}  // namespace render::scene
