// Trigger phase and queries; the layout and the rules are described at the top of physics.h.
#include "engine/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/world.h"

namespace engine {

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Cell of a coordinate already made relative to the grid's corner; NaN and overflow land in range.
int CellOf(float relative, float cell, int cells) {
    float f = relative / cell;
    if (!(f >= 0)) return 0;
    if (f >= static_cast<float>(cells - 1)) return cells - 1;
    return static_cast<int>(f);
}

}  // namespace

struct Physics::Grid {
    struct Body {
        Collider* c;
        Vector3 centre;
        float radius;
        int layer;
        int x0, z0, x1, z1;  // cell range of its box
    };
    std::vector<Body> bodies;  // taking part this step, in registration order: the first bodyCount
    uint32_t bodyCount = 0;
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cursor;
    std::vector<uint32_t> items;
    std::vector<uint32_t> partners;
    // The bodies grouped by layer, each layer's run in registration order, their spheres in
    // columns for the per-layer pass: an occupied layer L holds [layerStart[L], layerEnd[L]).
    std::vector<float> x, y, z, r;
    std::vector<uint32_t> body;  // index in bodies
    uint32_t layerStart[32] = {};
    uint32_t layerEnd[32] = {};
    uint32_t occupied = 0;        // layers with bodies
    std::vector<uint64_t> found;  // per-layer pass: touching pairs as lower body << 32 | higher
    std::vector<Pair> exits;
    std::vector<Pair> enters;
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;  // x/z box around the bodies
    int nx = 1, nz = 1;                            // cells along x and z
    float cellF = 1;                               // cell size

    void Gather(const std::vector<Collider*>& colliders);
    void Size(float cellSize);
    void Fill();
    void FindPairs(const uint32_t* collisionMatrix, std::vector<Pair>& out);
    bool FindPairsByLayer(const uint32_t* collisionMatrix, std::vector<Pair>& out);
    void AddPair(uint32_t i, uint32_t j, std::vector<Pair>& out) const;
};

Physics::Physics() : grid_(std::make_unique<Grid>()) {
    for (auto& m : collisionMatrix_) m = kAllLayers;
}

// Colliders are not touched here: the world frees them (without hooks) before its subsystems go.
Physics::~Physics() = default;

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    if (collide) {
        collisionMatrix_[layerA] |= LayerBit(layerB);
        collisionMatrix_[layerB] |= LayerBit(layerA);
    } else {
        collisionMatrix_[layerA] &= ~LayerBit(layerB);
        collisionMatrix_[layerB] &= ~LayerBit(layerA);
    }
}

bool Physics::LayersCollide(int layerA, int layerB) const {
    return ValidLayer(layerA) && ValidLayer(layerB) && (collisionMatrix_[layerA] & LayerBit(layerB)) != 0;
}

void Physics::Register(Collider& c) {
    if (c.index_ >= 0) return;
    if (nextOrder_ == 0xFFFFFFFFu) Renumber();
    c.order_ = nextOrder_++;
    c.index_ = static_cast<int>(colliders_.size());
    c.pairCount_ = 0;
    colliders_.push_back(&c);
    ++liveColliders_;
}

void Physics::Unregister(Collider& c) {
    if (c.index_ < 0) return;
    colliders_[static_cast<size_t>(c.index_)] = nullptr;
    c.index_ = -1;
    holes_ = true;
    --liveColliders_;
    if (c.pairCount_ > 0) {
        std::erase_if(pairs_, [&c](const Pair& p) {
            if (p.ca != &c && p.cb != &c) return false;
            Collider* other = p.ca == &c ? p.cb : p.ca;
            if (other->pairCount_ > 0) --other->pairCount_;
            return true;
        });
        c.pairCount_ = 0;
    }
    if (dispatching_) {
        // Its pending callbacks of this step are dropped: it left silently.
        for (auto* list : {&grid_->exits, &grid_->enters})
            for (Pair& p : *list)
                if (p.ca == &c || p.cb == &c) p.ca = p.cb = nullptr;
    }
}

void Physics::Compact() {
    if (!holes_) return;
    std::erase(colliders_, nullptr);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index_ = static_cast<int>(i);
    holes_ = false;
}

// Registration numbers ran out (after four billion enables): number the live ones afresh, same order.
void Physics::Renumber() {
    Compact();
    uint32_t next = 1;
    for (Collider* c : colliders_) c->order_ = next++;
    for (Pair& p : pairs_) {
        p.a = p.ca->order_;
        p.b = p.cb->order_;
    }
    nextOrder_ = next;
}

// The bodies taking part this step, with their world spheres, then the same bodies grouped by
// layer (a counting sort, so each layer keeps registration order). Written through pointers into
// buffers kept at their largest size: this runs every step over every collider.
void Physics::Grid::Gather(const std::vector<Collider*>& colliders) {
    if (bodies.size() < colliders.size()) bodies.resize(colliders.size());
    uint32_t count[32] = {};
    uint32_t layers = 0;
    Body* out = bodies.data();
    for (Collider* c : colliders) {
        const GameObject& o = c->GetGameObject();
        const int layer = o.Layer();
        if (!ValidLayer(layer) || o.IsDestroying()) continue;
        c->RefreshSphere();
        if (!c->sphereUsable_) continue;
        Body& b = *out++;
        b.c = c;
        b.centre = c->worldCentre_;
        b.radius = c->worldRadius_;
        b.layer = layer;
        ++count[layer];
        layers |= LayerBit(layer);
    }
    bodyCount = static_cast<uint32_t>(out - bodies.data());
    occupied = layers;
    uint32_t start = 0;
    for (uint32_t ls = layers; ls; ls &= ls - 1) {
        const int layer = std::countr_zero(ls);
        layerStart[layer] = start;
        start += count[layer];
        layerEnd[layer] = start;
    }
    if (body.size() < bodyCount) {
        for (auto* column : {&x, &y, &z, &r}) column->resize(bodyCount);
        body.resize(bodyCount);
    }
    uint32_t at[32];
    std::copy(layerStart, layerStart + 32, at);  // empty layers' entries are never used
    for (uint32_t i = 0; i < bodyCount; ++i) {
        const Body& b = bodies[i];
        const uint32_t k = at[b.layer]++;
        x[k] = b.centre.x;
        y[k] = b.centre.y;
        z[k] = b.centre.z;
        r[k] = b.radius;
        body[k] = i;
    }
}

// Grid dimensions: cells of at least cellSize, no more than 4 per body, over the x/z box around the
// bodies (taken here: the per-layer pass needs no box).
void Physics::Grid::Size(float cellSize) {
    minX = minZ = kFloatMax;
    maxX = maxZ = -kFloatMax;
    for (uint32_t i = 0; i < bodyCount; ++i) {
        const Body& b = bodies[i];
        minX = std::min(minX, b.centre.x - b.radius);
        maxX = std::max(maxX, b.centre.x + b.radius);
        minZ = std::min(minZ, b.centre.z - b.radius);
        maxZ = std::max(maxZ, b.centre.z + b.radius);
    }
    const double maxCells = 4.0 * static_cast<double>(bodyCount) + 64.0;
    double cell = std::isfinite(cellSize) && cellSize > 0 ? cellSize : 4.0;
    double ex = static_cast<double>(maxX) - minX, ez = static_cast<double>(maxZ) - minZ;
    double nxD = 1, nzD = 1;
    for (int i = 0; i < 64; ++i) {
        nxD = std::max(1.0, std::ceil(ex / cell));
        nzD = std::max(1.0, std::ceil(ez / cell));
        if (nxD * nzD <= maxCells) break;
        cell *= 2;
    }
    nx = static_cast<int>(std::min(nxD, maxCells));
    nz = static_cast<int>(std::min(nzD, std::max(1.0, std::floor(maxCells / nx))));
    cellF = static_cast<float>(cell);
}

// Files every body under each cell its box covers: counts, prefix sums, then the items.
void Physics::Grid::Fill() {
    const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(nz);
    cellStart.assign(cells + 1, 0);
    for (uint32_t i = 0; i < bodyCount; ++i) {
        Body& b = bodies[i];
        b.x0 = CellOf(b.centre.x - b.radius - minX, cellF, nx);
        b.x1 = CellOf(b.centre.x + b.radius - minX, cellF, nx);
        b.z0 = CellOf(b.centre.z - b.radius - minZ, cellF, nz);
        b.z1 = CellOf(b.centre.z + b.radius - minZ, cellF, nz);
        for (int z = b.z0; z <= b.z1; ++z)
            for (int x = b.x0; x <= b.x1; ++x) ++cellStart[static_cast<size_t>(z) * nx + x + 1];
    }
    for (size_t i = 0; i < cells; ++i) cellStart[i + 1] += cellStart[i];
    items.resize(cellStart[cells]);
    cursor.assign(cellStart.begin(), cellStart.end() - 1);
    for (uint32_t i = 0; i < bodyCount; ++i) {
        const auto& b = bodies[i];
        for (int z = b.z0; z <= b.z1; ++z)
            for (int x = b.x0; x <= b.x1; ++x) items[cursor[static_cast<size_t>(z) * nx + x]++] = i;
    }
}

// Appends the touching pairs to `out`, sorted: bodies in registration order, each one's partners
// sorted.
void Physics::Grid::FindPairs(const uint32_t* collisionMatrix, std::vector<Pair>& out) {
    const size_t n = bodyCount;
    for (uint32_t i = 0; i < n; ++i) {
        const auto& bi = bodies[i];
        const uint32_t mask = collisionMatrix[bi.layer];
        const GameObject* oi = &bi.c->GetGameObject();
        partners.clear();
        for (int z = bi.z0; z <= bi.z1; ++z) {
            for (int x = bi.x0; x <= bi.x1; ++x) {
                const size_t cellIndex = static_cast<size_t>(z) * nx + x;
                for (uint32_t k = cellStart[cellIndex]; k < cellStart[cellIndex + 1]; ++k) {
                    uint32_t j = items[k];
                    if (j <= i) continue;
                    const auto& bj = bodies[j];
                    if (x != std::max(bi.x0, bj.x0) || z != std::max(bi.z0, bj.z0))
                        continue;  // found elsewhere
                    if (!(mask & LayerBit(bj.layer))) continue;
                    float rr = bi.radius + bj.radius;
                    if ((bi.centre - bj.centre).SqrMagnitude() >= rr * rr) continue;
                    if (&bj.c->GetGameObject() == oi) continue;
                    partners.push_back(j);
                }
            }
        }
        std::sort(partners.begin(), partners.end());
        for (uint32_t j : partners) AddPair(i, j, out);
    }
}

// The same pairs, when few layers meet (a handful of crowds among pickups that never touch each
// other): every body of a layer against every body of each later layer it collides with (and the
// later bodies of its own layer), in tight loops over the layers' runs. The few touching pairs are
// sorted afterwards. False, with nothing appended, when that would test too many pairs and the grid
// is the cheaper way.
bool Physics::Grid::FindPairsByLayer(const uint32_t* collisionMatrix, std::vector<Pair>& out) {
    auto size = [this](int layer) -> uint64_t { return layerEnd[layer] - layerStart[layer]; };
    uint64_t tests = 0;
    for (uint32_t as = occupied; as; as &= as - 1) {
        const int a = std::countr_zero(as);
        const uint64_t na = size(a);
        if (collisionMatrix[a] & LayerBit(a)) tests += na * (na - 1) / 2;
        for (uint32_t bs = occupied & collisionMatrix[a] & ~((LayerBit(a) << 1) - 1); bs; bs &= bs - 1)
            tests += na * size(std::countr_zero(bs));
    }
    if (tests > 16 * static_cast<uint64_t>(bodyCount) + 256) return false;
    found.clear();
    // One body against a run of another layer: first a plain pass that only tells whether anything
    // touches (it vectorises; almost always nothing does), then the exact pass that records pairs.
    // (a - b) is -(b - a) exactly and sums commute, so the test is the same whichever side leads.
    const float* const xs = x.data();
    const float* const ys = y.data();
    const float* const zs = z.data();
    const float* const rs = r.data();
    auto against = [&](uint32_t p, uint32_t begin, uint32_t end) {
        const float px = xs[p], py = ys[p], pz = zs[p], pr = rs[p];
        // Spheres are finite (taken so in Gather): no NaN here, so < is the exact pass's !(>=).
        unsigned any = 0;
        for (uint32_t q = begin; q < end; ++q) {
            const float dx = px - xs[q], dy = py - ys[q], dz = pz - zs[q], rr = pr + rs[q];
            any |= dx * dx + dy * dy + dz * dz < rr * rr;
        }
        if (!any) return;
        for (uint32_t q = begin; q < end; ++q) {
            const float dx = px - xs[q], dy = py - ys[q], dz = pz - zs[q], rr = pr + rs[q];
            if (dx * dx + dy * dy + dz * dz >= rr * rr) continue;
            const uint32_t lo = std::min(body[p], body[q]), hi = std::max(body[p], body[q]);
            if (&bodies[lo].c->GetGameObject() == &bodies[hi].c->GetGameObject()) continue;
            found.push_back(static_cast<uint64_t>(lo) << 32 | hi);
        }
    };
    for (uint32_t as = occupied; as; as &= as - 1) {
        const int a = std::countr_zero(as);
        const uint32_t aBegin = layerStart[a], aEnd = layerEnd[a];
        if (collisionMatrix[a] & LayerBit(a))
            for (uint32_t p = aBegin; p + 1 < aEnd; ++p) against(p, p + 1, aEnd);
        for (uint32_t bs = occupied & collisionMatrix[a] & ~((LayerBit(a) << 1) - 1); bs; bs &= bs - 1) {
            const int b = std::countr_zero(bs);
            const uint32_t bBegin = layerStart[b], bEnd = layerEnd[b];
            // The smaller run outside: the inner loop is the long, plain one.
            if (aEnd - aBegin <= bEnd - bBegin) {
                for (uint32_t p = aBegin; p < aEnd; ++p) against(p, bBegin, bEnd);
            } else {
                for (uint32_t q = bBegin; q < bEnd; ++q) against(q, aBegin, aEnd);
            }
        }
    }
    if (found.size() > 1) std::sort(found.begin(), found.end());
    for (uint64_t key : found) AddPair(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key), out);
    return true;
}

void Physics::Grid::AddPair(uint32_t i, uint32_t j, std::vector<Pair>& out) const {
    out.push_back({bodies[i].c->order_, bodies[j].c->order_, bodies[i].c, bodies[j].c});
}

void Physics::Step() {
    if (dispatching_) return;  // a callback stepping physics again would corrupt the lists
    Compact();
    Grid& g = *grid_;
    g.Gather(colliders_);
    scratch_.clear();
    if (g.bodyCount > 1 && !g.FindPairsByLayer(collisionMatrix_, scratch_)) {
        g.Size(cellSize_);
        g.Fill();
        g.FindPairs(collisionMatrix_, scratch_);
    }
    ComparePairs();
    Dispatch();
}

// Compares this step's pairs (in scratch_) with the previous step's (both sorted) into exits and
// enters, then keeps this step's.
void Physics::ComparePairs() {
    Grid& g = *grid_;
    g.exits.clear();
    g.enters.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
            const Pair& p = pairs_[i++];
            // Lost. A destroyed side leaves silently; still here means they moved apart.
            if (!p.ca->GetGameObject().IsDestroying() && !p.cb->GetGameObject().IsDestroying())
                g.exits.push_back(p);
        } else if (i == pairs_.size() || scratch_[j] < pairs_[i]) {
            g.enters.push_back(scratch_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    pairs_.swap(scratch_);
    scratch_.clear();
    for (Collider* c : colliders_) c->pairCount_ = 0;
    for (const Pair& p : pairs_) {
        ++p.ca->pairCount_;
        ++p.cb->pairCount_;
    }
}

// Every exit of the step, then every enter.
void Physics::Dispatch() {
    Grid& g = *grid_;
    dispatching_ = true;
    for (size_t e = 0; e < g.exits.size(); ++e) Notify(e, false);
    for (size_t e = 0; e < g.enters.size(); ++e) Notify(e, true);
    dispatching_ = false;
}

void Physics::Notify(size_t event, bool enter) {
    NotifyObject(event, enter, true);
    NotifyObject(event, enter, false);
}

void Physics::NotifyObject(size_t event, bool enter, bool firstSide) {
    auto& list = enter ? grid_->enters : grid_->exits;
    // Re-read the pair before every callback: Unregister clears it when a side leaves.
    auto still = [&]() {
        const Pair& p = list[event];
        return p.ca && p.cb && !p.ca->GetGameObject().IsDestroying() && !p.cb->GetGameObject().IsDestroying();
    };
    if (!still()) return;
    GameObject& object = (firstSide ? list[event].ca : list[event].cb)->GetGameObject();
    for (size_t k = 0; k < object.Components().size(); ++k) {
        if (!still()) return;
        Component* c = object.Components()[k].get();
        auto* b = c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
        if (!b || !b->enabled_ || !object.ActiveInHierarchy()) continue;
        Collider& other = firstSide ? *list[event].cb : *list[event].ca;
        if (enter)
            b->OnTriggerEnter(other);
        else
            b->OnTriggerExit(other);
    }
}

int Physics::OverlapSphere(Vector3 center, float radius, Collider** results, int maxResults,
                           uint32_t layerMask) const {
    if (!results || maxResults <= 0 || !Finite(center) || !std::isfinite(radius)) return 0;
    int count = 0;
    for (Collider* c : colliders_) {
        if (!c) continue;
        const GameObject& o = c->GetGameObject();
        if (!ValidLayer(o.Layer()) || !(layerMask & LayerBit(o.Layer())) || o.IsDestroying()) continue;
        c->RefreshSphere();
        if (!c->sphereUsable_) continue;
        const float r = c->worldRadius_;
        const Vector3 centre = c->worldCentre_;
        float rr = r + radius;
        if (rr <= 0 || (centre - center).SqrMagnitude() >= rr * rr) continue;
        results[count++] = c;
        if (count == maxResults) break;
    }
    return count;
}

void Collider::TakeSphere(uint64_t stamp) const {
    const Transform& t = GetTransform();
    worldCentre_ = t.TransformPoint(center_);
    Vector3 s = t.LossyScale();
    worldRadius_ = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    sphereUsable_ = Finite(worldCentre_) && std::isfinite(worldRadius_) && worldRadius_ >= 0;
    sphereAt_ = stamp;
}

Vector3 Collider::WorldCenter() const {
    RefreshSphere();
    return worldCentre_;
}

float Collider::WorldRadius() const {
    RefreshSphere();
    return worldRadius_;
}

void Collider::OnEnable() {
    GetWorld().GetPhysics().Register(*this);
}
void Collider::OnDisable() {
    GetWorld().GetPhysics().Unregister(*this);
}

}  // namespace engine
