// Models: glTF 2.0 binaries under data/models/, named by the data files' "mesh" fields. A model is
// read and checked once at start-up, as strictly as the JSON data: any fault is a DataError naming
// the file and what is wrong. Its clips are baked into joint matrices at a fixed rate, so drawing
// a member is a lookup of two frames, never a walk over the skeleton.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;

struct ModelVertex {
    float position[3];
    float normal[3];
    float color[4];    // linear 0..1
    float joints[4];   // indices into the skin's joints
    float weights[4];  // sum 1
    float gear;        // the lowest merge tier (0..) that shows this corner
};

// The triangles of one material. The "team" material takes the crowd's colour.
struct ModelPrimitive {
    std::string material;
    bool team = false;
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
};

struct ModelClip {
    std::string name;
    float seconds = 0;
    int firstFrame = 0;  // into Model::frames
    int frameCount = 0;
};

struct Model {
    static constexpr int kMaxJoints = 16;  // what the vertex shader takes
    static constexpr float kFramesPerSecond = 60;

    std::string file;  // "data/models/<name>.glb"
    std::vector<ModelPrimitive> primitives;
    std::vector<std::string> joints;  // names; one identity joint for a model without a skin
    std::vector<ModelClip> clips;
    // Baked joint matrices: for each frame, for each joint, the top three rows of the matrix that
    // takes a bind-pose position to the posed one (12 floats, row by row).
    std::vector<float> frames;
    float height = 0;  // the top of the bind pose
    int maxGear = 0;

    const ModelClip* Clip(const std::string& name) const;
    int TriangleCount() const;
};

// Reads a .glb from memory; `file` names it in messages. DataError on any fault.
std::shared_ptr<const Model> ReadModel(const std::string& bytes, const std::string& file);

// Models by name ("ranger" -> data/models/ranger.glb), each read once per data folder. The
// renderer finds by name what start-up loaded.
class ModelLibrary {
public:
    static ModelLibrary& Shared();
    // True for names the renderer draws itself ("cube", "ring", ...).
    static bool IsBuiltIn(const std::string& mesh);
    static std::string FileOf(const std::string& name) { return "models/" + name + ".glb"; }
    // What a crowd member plays: the renderer picks among these by the member's state.
    static const std::vector<std::string>& MemberClips();

    // Reads and checks the model, or returns the one read before; DataError naming the file.
    std::shared_ptr<const Model> Load(const Assets& assets, const std::string& name);
    // Load, then DataError "<file> has no clip \"x\"" for each of `clips` it lacks.
    std::shared_ptr<const Model> LoadWithClips(const Assets& assets, const std::string& name,
                                               const std::vector<std::string>& clips);
    // The model of that name loaded last, or null.
    std::shared_ptr<const Model> Find(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const Model>> byPath_, byName_;
};

}  // namespace engine
