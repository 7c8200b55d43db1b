// Models from data/models/: every instance of a model in one draw, skinned on the
// GPU from its clips baked into a float texture. A model goes to the GPU the first time it shows.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/accessibility.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/model.h"
#include "render/model_animation.h"
#include "render/scene_passes.h"

namespace render::scene {
namespace {

using engine::Vector3;

constexpr int kJointTextureWidth = 1024;    // texels a row; the shader indexes the same way
constexpr double kForgetSeconds = 2;        // a member not seen this long starts its cycle afresh
constexpr uint32_t kMostTracks = 1u << 20;  // object slots beyond this run without a cycle of their own

// All of a model's materials in one vertex array and one draw: the team material's corners carry
// 1 in their colour's alpha (the shader tints those), the others 0.
void UploadModel(GpuModel& g) {
    std::vector<engine::ModelVertex> vertices;
    std::vector<uint32_t> indices;
    for (const engine::ModelPrimitive& p : g.model->primitives) {
        const auto base = static_cast<uint32_t>(vertices.size());
        for (engine::ModelVertex v : p.vertices) {
            v.color[3] = p.team ? 1.0f : 0.0f;
            vertices.push_back(v);
        }
        for (uint32_t i : p.indices) indices.push_back(base + i);
    }
    g.indexCount = static_cast<GLsizei>(indices.size());
    gl::GenVertexArrays(1, &g.vao);
    gl::BindVertexArray(g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(engine::ModelVertex)),
                   vertices.data(), GL_STATIC_DRAW);
    gl::GenBuffers(1, &g.ibo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);  // recorded in the VAO
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    using V = engine::ModelVertex;
    Attrib(0, 3, sizeof(V), offsetof(V, position), false);
    Attrib(1, 3, sizeof(V), offsetof(V, normal), false);
    Attrib(2, 4, sizeof(V), offsetof(V, color), false);
    Attrib(3, 4, sizeof(V), offsetof(V, joints), false);
    Attrib(4, 4, sizeof(V), offsetof(V, weights), false);
    Attrib(5, 1, sizeof(V), offsetof(V, gear), false);
    gl::BindVertexArray(0);
}

// The model's instance attributes, read from its stretch of the shared buffer.
void PointInstances(const GpuModel& g, GLuint buffer) {
    state::BindVertexArray(g.vao);
    state::BindArrayBuffer(buffer);
    using I = ModelInstance;
    const size_t at = g.first * sizeof(I);
    Attrib(6, 3, sizeof(I), at + offsetof(I, pos), true);
    Attrib(7, 4, sizeof(I), at + offsetof(I, rot), true);
    Attrib(8, 3, sizeof(I), at + offsetof(I, scale), true);
    Attrib(9, 4, sizeof(I), at + offsetof(I, color), true);
    Attrib(10, 4, sizeof(I), at + offsetof(I, anim), true);
    Attrib(11, 2, sizeof(I), at + offsetof(I, joints), true);
}

}  // namespace

ModelPass::~ModelPass() {
    if (!GlLoaded()) return;
    for (auto& g : models_) {
        gl::DeleteBuffers(1, &g->vbo);
        gl::DeleteBuffers(1, &g->ibo);
        gl::DeleteVertexArrays(1, &g->vao);
    }
    if (instances_.id) gl::DeleteBuffers(1, &instances_.id);
    if (joints_) gl::DeleteTextures(1, &joints_);
}

// Three RGBA texels a joint a frame, each model's frames after the last one's; the texture is sent
// again whole when a model joins (the first time it shows).
void ModelPass::AddJoints(GpuModel& g) {
    const std::vector<float>& frames = g.model->frames;
    g.jointBase = static_cast<float>(jointsUsed_);
    const size_t used = jointsUsed_ + frames.size() / 4;
    const size_t rows = (used + kJointTextureWidth - 1) / kJointTextureWidth;
    jointTexels_.resize(rows * kJointTextureWidth * 4, 0.0f);
    std::copy(frames.begin(), frames.end(),
              jointTexels_.begin() + static_cast<std::ptrdiff_t>(jointsUsed_ * 4));
    jointsUsed_ = used;
    // Made during the scene's gathering, before the frame's GL state is known: plain GL calls.
    if (!joints_) gl::GenTextures(1, &joints_);
    gl::BindTexture(GL_TEXTURE_2D, joints_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kJointTextureWidth,
                   static_cast<GLsizei>(std::max<size_t>(rows, 1)), 0, GL_RGBA, GL_FLOAT,
                   jointTexels_.empty() ? nullptr : jointTexels_.data());
}

GpuModel* ModelPass::Find(const std::string& name) {
    if (lastModel_ && name == lastName_) return lastModel_;
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        if (it->second < 0) return nullptr;
        lastName_ = name;
        lastModel_ = models_[static_cast<size_t>(it->second)].get();
        return lastModel_;
    }
    std::shared_ptr<const engine::Model> model = engine::ModelLibrary::Shared().Find(name);
    if (!model) {  // start-up checks every name the data gives; this is a scene built in code
        engine::Log::Warning("no model \"" + name + "\" was loaded: not drawn");
        byName_[name] = -1;
        return nullptr;
    }
    auto g = std::make_unique<GpuModel>();
    g->model = model;
    g->run = model->Clip("run");
    if (!instances_.id) gl::GenBuffers(1, &instances_.id);
    UploadModel(*g);
    AddJoints(*g);
    byName_[name] = static_cast<int>(models_.size());
    models_.push_back(std::move(g));
    return models_.back().get();
}

void ModelPass::Clear() {
    for (auto& g : models_) g->pending.clear();
}

float ModelPass::RunSeconds(const engine::GameObject& object, Vector3 p, float scale, float phase,
                            const engine::ModelClip* run, double now) {
    const engine::ObjectId id = object.Id();
    if (id.index >= kMostTracks) return phase * (run ? run->seconds : 1);
    if (id.index >= tracks_.size()) tracks_.resize(std::max<size_t>(id.index + 1, tracks_.size() * 2));
    Track& t = tracks_[id.index];
    const bool fresh = t.generation != id.generation;
    t.generation = id.generation;
    if (fresh || now - t.seen > kForgetSeconds || now < t.seen) {
        t.runSeconds = phase * (run ? run->seconds : 1);
    } else if (now > t.seen) {
        const float dt = static_cast<float>(now - t.seen);
        const float dx = p.x - t.last.x, dz = p.z - t.last.z;
        t.runSeconds += dt * RunRate(std::sqrt(dx * dx + dz * dz) / dt, scale);
        if (run && run->seconds > 0) t.runSeconds = std::fmod(t.runSeconds, run->seconds);
    }
    t.last = p;
    t.seen = now;
    return t.runSeconds;
}

bool ModelPass::Add(const engine::MeshRenderer& mr, Vector3 p, Vector3 s, double now) {
    GpuModel* g = Find(mr.mesh);
    if (!g) return false;
    const engine::GameObject& object = mr.GetGameObject();
    const float phase = Hash01(object.Id().index);
    const engine::Animator* animator = object.GetComponentInParent<engine::Animator>();
    const float runSeconds = RunSeconds(object, p, std::max(s.x, s.z), phase, g->run, now);
    const ClipFrames f = MemberFrames(*g->model, animator, now, phase, runSeconds);
    const engine::Quaternion q = mr.GetTransform().Rotation();
    const engine::Material* m = mr.MaterialAt(0);
    const engine::Color c = m ? engine::DisplayColor(*m) : engine::Color{0.6f, 0.6f, 0.62f, 1};
    g->pending.push_back({{p.x, p.y, p.z},
                          {q.x, q.y, q.z, q.w},
                          {s.x, s.y, s.z},
                          {c.r, c.g, c.b, std::clamp(mr.opacity, 0.0f, 1.0f)},
                          {static_cast<float>(f.current), static_cast<float>(f.previous), f.weight,
                           static_cast<float>(mr.gear)},
                          {g->jointBase, static_cast<float>(g->model->joints.size())}});
    return true;
}

int ModelPass::Draw(const Programs& programs, const SceneView& view) {
    // Members not seen for a while are forgotten, a few times a second at most.
    const double now = view.time;
    if (now - lastPrune_ > 0.5 || now < lastPrune_) {
        for (Track& t : tracks_)
            if (now - t.seen > kForgetSeconds || t.seen > now) t.generation = 0;
        lastPrune_ = now;
    }
    triangles_ = 0;
    int draws = 0;
    bool bound = false;
    for (auto& g : models_) {
        if (g->pending.empty()) continue;
        if (!bound) {
            Stage();
            state::Blend(false);
            state::DepthMask(true);
            state::UseProgram(programs.model);
            const Vector3 light = Vector3{-0.35f, 1.0f, -0.55f}.Normalized();
            state::Uniform3f(programs.modelLight, light.x, light.y, light.z);
            const Vector3 toEye = Vector3::Cross(view.up, view.right).Normalized();
            state::Uniform3f(programs.modelView, toEye.x, toEye.y, toEye.z);
            // Unit 0, as the ground's and the UI's textures: no switching units in a frame.
            state::Uniform1i(programs.modelJoints, 0);
            state::BindTexture(0, joints_);
            bound = true;
        }
        state::BindVertexArray(g->vao);
        gl::DrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(g->pending.size()));
        triangles_ += static_cast<long long>(g->indexCount / 3) * static_cast<long long>(g->pending.size());
        ++draws;
    }
    return draws;
}

void ModelPass::Stage() {
    bool regrow = false;
    for (const auto& g : models_) regrow = regrow || g->pending.size() > g->room;
    if (regrow) {  // room to spare, so a crowd that grows does not move every stretch each frame
        size_t first = 0;
        for (auto& g : models_) {
            if (g->pending.size() > g->room) g->room = std::max<size_t>(16, g->pending.size() * 3 / 2);
            g->first = first;
            first += g->room;
        }
        staged_.assign(first, ModelInstance{});
        for (const auto& g : models_) PointInstances(*g, instances_.id);
    }
    for (const auto& g : models_)
        std::copy(g->pending.begin(), g->pending.end(),
                  staged_.begin() + static_cast<std::ptrdiff_t>(g->first));
    instances_.Upload(staged_.data(), staged_.size() * sizeof(ModelInstance));
}

int ModelPass::Instances() const {
    size_t n = 0;
    for (const auto& g : models_) n += g->pending.size();
    return static_cast<int>(n);
}

}  // namespace render::scene
