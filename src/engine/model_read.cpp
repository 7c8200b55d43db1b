/*
 * Converts a parsed tinygltf model into the engine's Model: vertex lists per primitive, and clips
 * baked to joint matrices. Read checks the document as a whole, then orders the nodes, reads the
 * skin, fills the primitives and bakes the clips. The skin must come before the primitives, whose
 * joint indices are checked against its joint count, and before baking, which writes one matrix
 * per joint. Accessor data is read through Reader, which checks the bounds before touching a byte.
 * After a throw the Model may be half filled and must be dropped.
 */
#include "engine/model_read.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/data_error.h"

namespace engine::model_read {
namespace {

using Mat = std::array<double, 16>;  // column-major
constexpr Mat kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The highest tier _GEAR may hold. The error text in ReadPrimitive spells out 0-16, so the two
// change together.
constexpr int kMaxGear = 16;
// Limits each key time, and with it each clip's length. The error text in ReadChannels repeats the
// 60.
constexpr float kMaxClipSeconds = 60;
constexpr int kMaxBakedFrames = 20000;  // all clips together: about 5.5 minutes at 60 a second

// The product a * b: on a point, b acts first and a second. Element (row, c) sits at c * 4 + row,
// so the order of the arguments matters wherever a parent and a child are combined.
Mat Mul(const Mat& a, const Mat& b) {
    Mat r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(c * 4 + k)];
            r[static_cast<size_t>(c * 4 + row)] = s;
        }
    return r;
}

// A node's local transform in parts. The defaults are the identity, so a part the file leaves out
// changes nothing; r is a quaternion as x, y, z, w.
struct Trs {
    std::array<double, 3> t{0, 0, 0}, s{1, 1, 1};
    std::array<double, 4> r{0, 0, 0, 1};
    Mat Matrix() const {
        const double x = r[0], y = r[1], z = r[2], w = r[3];
        // Rotation columns of a unit quaternion, then the translation as the last column. A
        // quarter turn about z, r = (0, 0, 0.7071, 0.7071), gives the first column (0, 1, 0): x
        // turns to y.
        Mat m{1 - 2 * (y * y + z * z),
              2 * (x * y + z * w),
              2 * (x * z - y * w),
              0,
              2 * (x * y - z * w),
              1 - 2 * (x * x + z * z),
              2 * (y * z + x * w),
              0,
              2 * (x * z + y * w),
              2 * (y * z - x * w),
              1 - 2 * (x * x + y * y),
              0,
              t[0],
              t[1],
              t[2],
              1};
        // Scaling whole columns equals multiplying by the scale on the right, so a point is scaled
        // along the node's own axes first, then turned, then moved.
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 3; ++row)
                m[static_cast<size_t>(c * 4 + row)] *= s[static_cast<size_t>(c)];
        return m;
    }
};

// Typed, bounds-checked access to the accessors, with the file's name put before each message. It
// holds references only, so the glTF model and the file name must outlive it.
class Reader {
public:
    Reader(const tinygltf::Model& g, const std::string& file) : g_(g), file_(file) {}

    [[noreturn]] void Fail(const std::string& what) const { throw DataError(file_ + ": " + what); }

    // An accessor's values as floats, `components` per element (integers scaled when normalized).
    std::vector<float> Floats(int index, int components, const std::string& what, bool integers) const {
        const tinygltf::Accessor& a = Accessor(index, components, what);
        const int type = a.componentType;
        // Integers are let in for colours and skin weights alone, where the caller passes
        // `integers`; positions, normals, tiers, matrices and keys must be floats.
        if (type != TINYGLTF_COMPONENT_TYPE_FLOAT &&
            (!integers || (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                           type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)))
            Fail(what + ": unsupported component type " + std::to_string(type));
        // Maps the full integer range onto 0 to 1: a byte of 255 becomes 1, and 128 about 0.502.
        const float scale = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1.0f / 255
                            : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 1.0f / 65535
                                                                             : 1.0f;
        if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !a.normalized)
            Fail(what + ": integers must be normalized");
        std::vector<float> out;
        // p is the start of the element and c the component within it. The values are copied out
        // because p may not be aligned for a float.
        Each(a, components, [&](const unsigned char* p, int c) {
            float v = 0;
            if (type == TINYGLTF_COMPONENT_TYPE_FLOAT)
                std::memcpy(&v, p + 4 * c, 4);
            else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
                v = p[c] * scale;
            else {
                uint16_t u = 0;
                std::memcpy(&u, p + 2 * c, 2);
                v = u * scale;
            }
            // The count so far divided by the components gives the element's index: with 7 floats
            // stored and 3 per element, the fault is in element 2.
            if (!std::isfinite(v))
                Fail(what + ": value " + std::to_string(out.size() / static_cast<size_t>(components)) +
                     " is not a number");
            out.push_back(v);
        });
        return out;
    }

    // An accessor's unsigned integers.
    std::vector<uint32_t> Ints(int index, int components, const std::string& what) const {
        const tinygltf::Accessor& a = Accessor(index, components, what);
        const int type = a.componentType;
        const int size = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                         : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                         : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                          : 0;
        // Size 0 marks each type that is not an unsigned integer, signed and float ones included.
        if (!size) Fail(what + ": expected unsigned integers");
        std::vector<uint32_t> out;
        Each(a, components, [&](const unsigned char* p, int c) {
            // Starting from zero lets a shorter value fill just the low bytes, as the host is
            // little-endian: the bytes 34 12 become 0x1234.
            uint32_t v = 0;
            std::memcpy(&v, p + size * c, static_cast<size_t>(size));
            out.push_back(v);
        });
        return out;
    }

    // The element count alone, without the checks on type and layout that Floats and Ints make.
    size_t Count(int index, const std::string& what) const {
        if (index < 0 || static_cast<size_t>(index) >= g_.accessors.size()) Fail(what + ": no such accessor");
        return g_.accessors[static_cast<size_t>(index)].count;
    }

private:
    // Every check that Each relies on is made here, so an accessor must pass through this before
    // its bytes are walked.
    const tinygltf::Accessor& Accessor(int index, int components, const std::string& what) const {
        if (index < 0 || static_cast<size_t>(index) >= g_.accessors.size()) Fail(what + ": no such accessor");
        const tinygltf::Accessor& a = g_.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) Fail(what + ": sparse accessors are not supported");
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components)
            Fail(what + ": expected " + std::to_string(components) + " components");
        // Besides being useless, an empty accessor would make count - 1 below wrap around, and
        // Bake takes the last key time without asking whether there is one.
        if (a.count == 0) Fail(what + ": no values");
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g_.bufferViews.size())
            Fail(what + ": no such buffer view");
        const tinygltf::BufferView& v = g_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g_.buffers.size())
            Fail(what + ": no such buffer");
        const size_t bufferSize = g_.buffers[static_cast<size_t>(v.buffer)].data.size();
        const int stride = a.ByteStride(v);
        const int element =
            tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) * components;
        // tinygltf gives a stride of -1 for a layout it cannot accept. A stride below the element
        // size would make neighbours overlap.
        if (stride <= 0 || element <= 0 || stride < element) Fail(what + ": bad stride or component type");
        // Every bound on its own first, so the product below cannot wrap around.
        if (v.byteOffset > bufferSize || v.byteLength > bufferSize - v.byteOffset || a.count > v.byteLength ||
            a.byteOffset > v.byteLength)
            Fail(what + ": runs past the end of its data (truncated?)");
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 16 need 2 * 16 + 12 = 44 bytes, not 48.
        const uint64_t need =
            a.byteOffset + static_cast<uint64_t>(stride) * (a.count - 1) + static_cast<uint64_t>(element);
        if (need > v.byteLength) Fail(what + ": runs past the end of its data (truncated?)");
        return a;
    }

    // Calls f for element 0 with each of its components, then element 1, and so on, which gives
    // the callers their flat arrays. The stride steps over data interleaved between elements.
    template <typename F>
    void Each(const tinygltf::Accessor& a, int components, F&& f) const {
        const tinygltf::BufferView& v = g_.bufferViews[static_cast<size_t>(a.bufferView)];
        const unsigned char* base =
            g_.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
        const size_t stride = static_cast<size_t>(a.ByteStride(v));
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < components; ++c) f(base + i * stride, c);
    }

    const tinygltf::Model& g_;
    const std::string& file_;
};

// The node tree and the skin. parent, rest, hasMatrix and matrix run parallel by node index and
// are filled by ReadNodes; joints and inverseBind run parallel by joint index and are filled by
// ReadSkin. A model without a skin leaves the last two empty.
struct Skeleton {
    std::vector<int> parent;      // per node, -1 for a root
    std::vector<Trs> rest;        // per node
    std::vector<bool> hasMatrix;  // a node given by a matrix cannot be animated
    std::vector<Mat> matrix;
    std::vector<int> order;   // parents before children
    std::vector<int> joints;  // node of each joint
    std::vector<Mat> inverseBind;
};

Skeleton ReadNodes(const tinygltf::Model& g, const Reader& r) {
    Skeleton s;
    const size_t n = g.nodes.size();
    s.parent.assign(n, -1);
    s.rest.resize(n);
    s.hasMatrix.assign(n, false);
    s.matrix.assign(n, kIdentity);
    for (size_t i = 0; i < n; ++i) {
        const tinygltf::Node& node = g.nodes[i];
        for (int c : node.children) {
            if (c < 0 || static_cast<size_t>(c) >= n) r.Fail("node " + std::to_string(i) + ": no such child");
            // A parent already set means a second parent, or the same child listed twice. With at
            // most one parent per node, the walk below meets no node twice and so comes to an end.
            if (s.parent[static_cast<size_t>(c)] != -1 || static_cast<size_t>(c) == i)
                r.Fail("node " + std::to_string(c) + " has more than one parent");
            s.parent[static_cast<size_t>(c)] = static_cast<int>(i);
        }
        Trs& t = s.rest[i];
        // tinygltf leaves the vector empty when the file has no such property, and the identity
        // default then stands.
        if (node.translation.size() == 3)
            std::copy(node.translation.begin(), node.translation.end(), t.t.begin());
        if (node.scale.size() == 3) std::copy(node.scale.begin(), node.scale.end(), t.s.begin());
        if (node.rotation.size() == 4) std::copy(node.rotation.begin(), node.rotation.end(), t.r.begin());
        if (node.matrix.size() == 16) {
            s.hasMatrix[i] = true;
            std::copy(node.matrix.begin(), node.matrix.end(), s.matrix[i].begin());
        }
        for (double v : node.translation)
            if (!std::isfinite(v)) r.Fail("node " + std::to_string(i) + ": not a number");
        for (double v : node.rotation)
            if (!std::isfinite(v)) r.Fail("node " + std::to_string(i) + ": not a number");
        for (double v : node.scale)
            if (!std::isfinite(v)) r.Fail("node " + std::to_string(i) + ": not a number");
    }
    // Parents before children; a node never reached from a root sits in a cycle.
    std::vector<bool> placed(n, false);
    // Adds a node before going down to its children, which gives the order BakeFrame depends on.
    std::function<void(int)> visit = [&](int i) {
        placed[static_cast<size_t>(i)] = true;
        s.order.push_back(i);
        for (int c : g.nodes[static_cast<size_t>(i)].children) visit(c);
    };
    for (size_t i = 0; i < n; ++i)
        if (s.parent[i] == -1) visit(static_cast<int>(i));
    // Nodes in a cycle all have parents, so no walk starts at them: with 0 and 1 as each other's
    // child there is no root, order stays empty, and 0 is not 2.
    if (s.order.size() != n) r.Fail("the nodes form a cycle");
    return s;
}

void ReadSkin(const tinygltf::Model& g, const Reader& r, int skinIndex, Skeleton& s, Model& out) {
    // A prop gets one named joint for its vertices to refer to, while s.joints stays empty; Bake
    // takes that as the sign that there is nothing to pose.
    if (skinIndex < 0) {
        out.joints = {"root"};
        return;
    }
    if (static_cast<size_t>(skinIndex) >= g.skins.size()) r.Fail("no such skin");
    const tinygltf::Skin& skin = g.skins[static_cast<size_t>(skinIndex)];
    if (skin.joints.empty()) r.Fail("the skin has no joints");
    if (skin.joints.size() > static_cast<size_t>(Model::kMaxJoints))
        r.Fail("the skin has " + std::to_string(skin.joints.size()) + " joints, more than the " +
               std::to_string(Model::kMaxJoints) + " the shader takes");
    for (int j : skin.joints) {
        if (j < 0 || static_cast<size_t>(j) >= g.nodes.size())
            r.Fail("the skin names a node that is not there");
        if (std::count(skin.joints.begin(), skin.joints.end(), j) > 1) r.Fail("the skin lists a joint twice");
        // The skin's own order is kept, because JOINTS_0 values are indices into this list and not
        // node numbers.
        s.joints.push_back(j);
        out.joints.push_back(g.nodes[static_cast<size_t>(j)].name);
    }
    // glTF takes the identity for each joint when the skin gives no matrices.
    s.inverseBind.assign(skin.joints.size(), kIdentity);
    if (skin.inverseBindMatrices >= 0) {
        if (r.Count(skin.inverseBindMatrices, "inverse bind matrices") != skin.joints.size())
            r.Fail("inverse bind matrices: expected one per joint");
        // Joint j has the 16 floats from 16 * j on, column by column as in Mat, so they are copied
        // without transposing.
        std::vector<float> m = r.Floats(skin.inverseBindMatrices, 16, "inverse bind matrices", false);
        for (size_t j = 0; j < skin.joints.size(); ++j)
            std::copy(m.begin() + static_cast<long>(16 * j), m.begin() + static_cast<long>(16 * j + 16),
                      s.inverseBind[j].begin());
    }
}

void ReadPrimitive(const tinygltf::Model& g, const Reader& r, const tinygltf::Primitive& p, size_t index,
                   bool skinned, int joints, Model& out) {
    const std::string at = "primitive " + std::to_string(index);
    // -1 is tinygltf's mark for a mode not set, and glTF's default is triangles.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) r.Fail(at + ": only triangles are drawn");
    // Gives the accessor's index, or -1 when the primitive lacks the attribute.
    auto attribute = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    if (attribute("POSITION") < 0) r.Fail(at + ": no POSITION");
    if (attribute("NORMAL") < 0) r.Fail(at + ": no NORMAL");
    if (p.indices < 0) r.Fail(at + ": no indices");
    const std::vector<float> pos = r.Floats(attribute("POSITION"), 3, at + ": POSITION", false);
    const std::vector<float> nrm = r.Floats(attribute("NORMAL"), 3, at + ": NORMAL", false);
    // POSITION sets the vertex count, and the other attributes must match it. `same` compares flat
    // lengths, so for 100 vertices NORMAL needs 300 floats and the weights 400.
    const size_t n = pos.size() / 3;
    auto same = [&](const std::vector<float>& v, size_t per, const std::string& what) {
        if (v.size() != n * per) r.Fail(at + ": " + what + " has a different count than POSITION");
    };
    same(nrm, 3, "NORMAL");
    // What a vertex gets when the file is silent: opaque white and tier 0.
    std::vector<float> color(n * 4, 1.0f), gear(n, 0.0f), weights, jointIds;
    if (attribute("COLOR_0") >= 0) {
        const int a = attribute("COLOR_0");
        const int comps = tinygltf::GetNumComponentsInType(
            static_cast<uint32_t>(g.accessors.at(static_cast<size_t>(a)).type));
        if (comps != 3 && comps != 4) r.Fail(at + ": COLOR_0: expected 3 or 4 components");
        std::vector<float> c = r.Floats(a, comps, at + ": COLOR_0", true);
        same(c, static_cast<size_t>(comps), "COLOR_0");
        // With 3 components the fourth slot is not written, so alpha keeps its default of 1.
        for (size_t i = 0; i < n; ++i)
            for (size_t k = 0; k < static_cast<size_t>(comps); ++k)
                color[i * 4 + k] = c[i * static_cast<size_t>(comps) + k];
    }
    if (attribute("_GEAR") >= 0) {
        gear = r.Floats(attribute("_GEAR"), 1, at + ": _GEAR", false);
        same(gear, 1, "_GEAR");
        // Whole numbers in a small range, so the later cast of a tier to int loses nothing.
        for (float v : gear)
            if (v < 0 || v > kMaxGear || v != std::floor(v))
                r.Fail(at + ": _GEAR: expected whole tiers 0-16");
    }
    if (skinned) {
        if (attribute("JOINTS_0") < 0 || attribute("WEIGHTS_0") < 0)
            r.Fail(at + ": a skinned mesh needs JOINTS_0 and WEIGHTS_0");
        weights = r.Floats(attribute("WEIGHTS_0"), 4, at + ": WEIGHTS_0", true);
        same(weights, 4, "WEIGHTS_0");
        std::vector<uint32_t> ids = r.Ints(attribute("JOINTS_0"), 4, at + ": JOINTS_0");
        // `same` looks at the length only, so a zero-filled vector of that length is enough to
        // check the ids. It must pass before weights[i] is read beside ids[i].
        same(std::vector<float>(ids.size()), 4, "JOINTS_0");
        for (size_t i = 0; i < ids.size(); ++i) {
            // A joint out of range matters only if it has weight. In a skin of 4 joints, id 9 with
            // weight 0 is accepted and stored as joint 0, so the stored index stays within the
            // skin.
            if (ids[i] >= static_cast<uint32_t>(joints) && weights[i] > 0)
                r.Fail(at + ": vertex " + std::to_string(i / 4) + " names joint " + std::to_string(ids[i]) +
                       ", the skin has " + std::to_string(joints));
            jointIds.push_back(ids[i] >= static_cast<uint32_t>(joints) ? 0.0f : static_cast<float>(ids[i]));
        }
    }
    ModelPrimitive prim;
    // Without a valid material the name stays empty, and the primitive does not take the team
    // colour.
    if (p.material >= 0 && static_cast<size_t>(p.material) < g.materials.size())
        prim.material = g.materials[static_cast<size_t>(p.material)].name;
    prim.team = prim.material == "team";
    prim.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        ModelVertex& v = prim.vertices[i];
        std::memcpy(v.position, &pos[i * 3], sizeof v.position);
        std::memcpy(v.normal, &nrm[i * 3], sizeof v.normal);
        std::memcpy(v.color, &color[i * 4], sizeof v.color);
        v.gear = gear[i];
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            v.joints[k] = skinned ? jointIds[i * 4 + static_cast<size_t>(k)] : 0.0f;
            // Without a skin the whole weight goes to joint 0, whose baked matrix is the identity,
            // so the vertex stays where it is.
            v.weights[k] = skinned ? weights[i * 4 + static_cast<size_t>(k)] : (k == 0 ? 1.0f : 0.0f);
            sum += v.weights[k];
        }
        // Checked before the division that makes the weights sum to 1: 0.5 and 0.25 become about
        // 0.667 and 0.333.
        if (sum < 1e-4f) r.Fail(at + ": vertex " + std::to_string(i) + " has zero skin weights");
        for (float& w : v.weights) w /= sum;
        // Only corners of tier 0 count, so a part shown from a higher tier on does not change the
        // height. Starting from 0, the height is never negative.
        if (v.gear == 0) out.height = std::max(out.height, v.position[1]);
        out.maxGear = std::max(out.maxGear, static_cast<int>(v.gear));
    }
    prim.indices = r.Ints(p.indices, 1, at + ": indices");
    if (prim.indices.size() % 3 != 0) r.Fail(at + ": the index count is not a multiple of 3");
    // An index equal to the vertex count is already one too many, as they count from 0.
    for (uint32_t i : prim.indices)
        if (i >= n)
            r.Fail(at + ": index " + std::to_string(i) + " past the " + std::to_string(n) + " vertices");
    out.primitives.push_back(std::move(prim));
}

// One animated property of one joint. times is not empty and strictly increases; values is flat,
// with 4 numbers per key for a rotation and 3 otherwise.
struct Channel {
    int joint = -1;  // index into the skin's joints
    int path = 0;    // 0 translation, 1 rotation, 2 scale
    bool step = false;
    std::vector<float> times, values;
};

std::vector<Channel> ReadChannels(const tinygltf::Model& g, const Reader& r, const Skeleton& s,
                                  const tinygltf::Animation& a, const std::string& at) {
    std::vector<Channel> out;
    if (a.channels.empty()) r.Fail(at + " is empty");
    for (const tinygltf::AnimationChannel& c : a.channels) {
        Channel ch;
        if (c.target_node < 0 || static_cast<size_t>(c.target_node) >= g.nodes.size())
            r.Fail(at + ": no such node");
        // Turns the node's number into its place in the skin. A node outside the skin is refused,
        // even if it is the parent of a joint.
        auto j = std::find(s.joints.begin(), s.joints.end(), c.target_node);
        if (j == s.joints.end())
            r.Fail(at + " moves \"" + g.nodes[static_cast<size_t>(c.target_node)].name +
                   "\", which is not a bone of the skin");
        // BakeFrame uses such a node's matrix and passes over its sampled parts, so the clip would
        // have no effect on it.
        if (s.hasMatrix[static_cast<size_t>(c.target_node)])
            r.Fail(at + ": an animated node must not use a matrix");
        ch.joint = static_cast<int>(j - s.joints.begin());
        ch.path = c.target_path == "translation" ? 0
                  : c.target_path == "rotation"  ? 1
                  : c.target_path == "scale"     ? 2
                                                 : -1;
        if (ch.path < 0) r.Fail(at + ": cannot animate \"" + c.target_path + "\"");
        if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= a.samplers.size())
            r.Fail(at + ": no such sampler");
        const tinygltf::AnimationSampler& sm = a.samplers[static_cast<size_t>(c.sampler)];
        // Cubic splines store tangents beside each value, while the count check below and Sample
        // expect a single value per key.
        if (sm.interpolation != "LINEAR" && sm.interpolation != "STEP")
            r.Fail(at + ": interpolation \"" + sm.interpolation + "\" is not supported");
        ch.step = sm.interpolation == "STEP";
        ch.times = r.Floats(sm.input, 1, at + ": key times", false);
        const int comps = ch.path == 1 ? 4 : 3;
        ch.values = r.Floats(sm.output, comps, at + ": key values", false);
        if (ch.values.size() != ch.times.size() * static_cast<size_t>(comps))
            r.Fail(at + ": key counts differ");
        for (size_t k = 0; k < ch.times.size(); ++k) {
            if (ch.times[k] < 0 || ch.times[k] > kMaxClipSeconds) r.Fail(at + ": a key time outside 0-60 s");
            // Strict order is what the binary search in Sample needs, and it keeps the gap it
            // divides by above zero.
            if (k && ch.times[k] <= ch.times[k - 1]) r.Fail(at + ": key times must increase");
        }
        out.push_back(std::move(ch));
    }
    return out;
}

// Writes only the property this channel animates, so the others keep what trs held. With keys at
// 0, 1 and 2 s and t = 1.25, k is 1 and f is 0.25: three quarters of key 1 and one quarter of key
// 2.
void Sample(const Channel& c, float t, Trs& trs) {
    // The last key at or before t (the first when t is before it).
    const auto after = std::upper_bound(c.times.begin(), c.times.end(), t);
    const size_t k = after == c.times.begin() ? 0 : static_cast<size_t>(after - c.times.begin()) - 1;
    const size_t comps = c.path == 1 ? 4 : 3;
    // f stays 0 for a stepped channel, before the first key and from the last key on, so the value
    // of key k is held there.
    double f = 0;
    if (!c.step && k + 1 < c.times.size() && t > c.times[k])
        f = (t - c.times[k]) / static_cast<double>(c.times[k + 1] - c.times[k]);
    // At the last key this is k itself, which keeps the reads below inside values.
    const size_t k1 = std::min(k + 1, c.times.size() - 1);
    std::array<double, 4> v{};
    double sign = 1;
    // q and -q are the same rotation. A negative dot product means the keys lie on opposite sides,
    // and blending them as they are would turn the long way.
    if (c.path == 1) {
        double dot = 0;
        for (size_t i = 0; i < 4; ++i) dot += c.values[k * 4 + i] * static_cast<double>(c.values[k1 * 4 + i]);
        if (dot < 0) sign = -1;  // the short way round
    }
    for (size_t i = 0; i < comps; ++i)
        v[i] = c.values[k * comps + i] * (1 - f) + sign * c.values[k1 * comps + i] * f;
    if (c.path == 0) std::copy(v.begin(), v.begin() + 3, trs.t.begin());
    if (c.path == 2) std::copy(v.begin(), v.begin() + 3, trs.s.begin());
    if (c.path == 1) {
        // A straight blend of two unit quaternions is shorter than 1, and Trs::Matrix needs unit
        // length. One too short to have a direction becomes no rotation.
        const double m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        trs.r = m > 1e-9 ? std::array<double, 4>{v[0] / m, v[1] / m, v[2] / m, v[3] / m}
                         : std::array<double, 4>{0, 0, 0, 1};
    }
}

// Adds one frame to out, 12 floats per joint. It starts from the rest pose each time, so a joint
// or property without a channel stays at rest and nothing carries over from the frame before.
void BakeFrame(const Skeleton& s, const std::vector<Channel>& channels, float t, std::vector<float>& out) {
    std::vector<Trs> local = s.rest;
    for (const Channel& c : channels)
        Sample(c, t, local[static_cast<size_t>(s.joints[static_cast<size_t>(c.joint)])]);
    std::vector<Mat> global(s.parent.size());
    // In this order a parent's global matrix is finished before a child multiplies by it. All
    // nodes are walked, not just joints, as a plain node above a joint moves it too.
    for (int n : s.order) {
        const size_t i = static_cast<size_t>(n);
        const Mat m = s.hasMatrix[i] ? s.matrix[i] : local[i].Matrix();
        global[i] = s.parent[i] < 0 ? m : Mul(global[static_cast<size_t>(s.parent[i])], m);
    }
    for (size_t j = 0; j < s.joints.size(); ++j) {
        // Read from right to left: the inverse bind matrix takes a bind-pose point into the
        // joint's own space, and the joint's global matrix brings it out in the new pose.
        const Mat m = Mul(global[static_cast<size_t>(s.joints[j])], s.inverseBind[j]);
        // Mat is stored by columns but the frames by rows, hence the swapped walk. The fourth row
        // is left out.
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 4; ++c)
                out.push_back(static_cast<float>(m[static_cast<size_t>(c * 4 + row)]));
    }
}

void Bake(const tinygltf::Model& g, const Reader& r, const Skeleton& s, Model& out) {
    if (s.joints.empty()) {  // a prop: one frame of the identity
        out.frames = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        return;
    }
    // Frame 0 is the bind pose, for a model drawn without a clip.
    for (size_t j = 0; j < s.joints.size(); ++j)
        out.frames.insert(out.frames.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    // Counts frames, not floats. Joint j of frame f starts at (f * joints + j) * 12, so with 10
    // joints, joint 2 of frame 3 starts at 384.
    int frame = 1;
    for (const tinygltf::Animation& a : g.animations) {
        const std::string at = "clip \"" + a.name + "\"";
        if (a.name.empty()) r.Fail("a clip without a name");
        // Model::Clip returns the first match, so a second clip of the same name could not be
        // reached.
        if (out.Clip(a.name)) r.Fail(at + " is there twice");
        const std::vector<Channel> channels = ReadChannels(g, r, s, a, at);
        ModelClip clip;
        clip.name = a.name;
        // A clip lasts until the latest key of its channels; shorter channels hold their last
        // value until then.
        for (const Channel& c : channels) clip.seconds = std::max(clip.seconds, c.times.back());
        clip.firstFrame = frame;
        // One more than the steps, so that both ends have a frame: 0.5 s gives 30 steps and 31
        // frames, and a clip with its only key at 0 gives 1.
        clip.frameCount = static_cast<int>(std::lround(clip.seconds * Model::kFramesPerSecond)) + 1;
        // Tested before any frame of this clip is baked, so one that is too long costs no baking.
        if (frame + clip.frameCount > kMaxBakedFrames) r.Fail("the clips are longer than 5 minutes in all");
        // Rounding can put the last frame past the end, so its time is capped: 0.51 s rounds to 31
        // steps, and 31 / 60 = 0.517 is brought back to 0.51.
        for (int f = 0; f < clip.frameCount; ++f)
            BakeFrame(s, channels, std::min(clip.seconds, static_cast<float>(f) / Model::kFramesPerSecond),
                      out.frames);
        frame += clip.frameCount;
        out.clips.push_back(clip);
    }
}

}  // namespace

// Fills `out`, whose lists are appended to and therefore must start empty. The checks on the whole
// document come first, so the readers after them can count on one mesh and on buffers held in
// memory.
void Read(const tinygltf::Model& g, const std::string& file, Model& out) {
    Reader r(g, file);
    if (!g.images.empty() || !g.textures.empty())
        r.Fail("textures are not supported (colours go in the vertices)");
    for (const tinygltf::Buffer& b : g.buffers)
        if (!b.uri.empty()) r.Fail("a buffer outside the file is not allowed");
    if (g.meshes.size() != 1) r.Fail("expected exactly one mesh, found " + std::to_string(g.meshes.size()));
    int meshNode = -1;
    for (size_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i].mesh >= 0) {
            // A second node with the mesh would leave it open which skin applies, as the skin is
            // taken from the node and not from the mesh.
            if (meshNode >= 0 || g.nodes[i].mesh != 0) r.Fail("expected one node with the mesh");
            meshNode = static_cast<int>(i);
        }
    if (meshNode < 0) r.Fail("no node shows the mesh");
    Skeleton s = ReadNodes(g, r);
    const int skin = g.nodes[static_cast<size_t>(meshNode)].skin;
    ReadSkin(g, r, skin, s, out);
    const tinygltf::Mesh& mesh = g.meshes[0];
    if (mesh.primitives.empty()) r.Fail("the mesh has no primitives");
    for (size_t i = 0; i < mesh.primitives.size(); ++i)
        ReadPrimitive(g, r, mesh.primitives[i], i, skin >= 0, static_cast<int>(out.joints.size()), out);
    // Without a skin Bake returns before it looks at the animations, so the clips would vanish
    // without a word.
    if (skin < 0 && !g.animations.empty()) r.Fail("clips need a skin to move");
    Bake(g, r, s, out);
}

}  // namespace engine::model_read
