// Static meshes built once at start-up: the low-poly figures of every skin, a unit cube, the
// arena border frame and the unit annulus and quad used for flat and billboard drawing.
//
// Lit vertex layout (LitVertex): position, normal, a fixed colour whose alpha is how much of the
// instance colour (the crowd's) replaces it, and the animated part the vertex belongs to (the
// vertex shader poses the parts; see FigurePart).
#pragma once

#include <string_view>
#include <vector>

namespace render {

struct LitVertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, tint;  // tint 1: instance colour, 0: the fixed colour
    float part;
};

// Parts of a figure, posed by the shader: the body and head move together; limbs swing around
// their hip or shoulder.
enum FigurePart { kBody = 0, kLeftArm = 1, kRightArm = 2, kLeftLeg = 3, kRightLeg = 4, kStatic = 5 };

// Joint angles (radians) and offsets of a posed figure, applied by the vertex shader: leg swing
// about the hip (the right leg mirrors it), arm swings about the shoulder, forward lean, side sway
// and a lift off the ground (in units of the figure's height).
struct FigurePose {
    float leg = 0, armL = 0, armR = 0;
    float lean = 0, sway = 0, bob = 0;
};
enum class FigureState { Idle, Run, Attack, Cheer, Stop };
// The pose `seconds` after the state began; `phase` (0..1) puts neighbours out of step.
FigurePose PoseFigure(FigureState state, float seconds, float phase);
// `weight` 0 is `from`, 1 is `to`.
FigurePose BlendPoses(const FigurePose& from, const FigurePose& to, float weight);

// Figure kinds, one instanced draw each. Index 0 is the plain figure (pickups and unknown skins).
enum FigureKind { kPlain = 0, kSoldier, kZombie, kVenom, kBanBan, kHuggyWuggy, kFigureKindCount };
FigureKind FigureKindFromVariant(std::string_view variant);

std::vector<LitVertex> BuildFigure(FigureKind kind);  // about one unit tall at scale 1, feet at y = 0
std::vector<LitVertex> BuildCube();                   // unit cube centred on the origin
std::vector<LitVertex> BuildBorder();                 // low walls around the unit square, y from 0 to 1

// Unit annulus as a triangle strip: (cos, sin, t) per vertex, t = 0 inner edge, 1 outer edge.
std::vector<float> BuildAnnulus(int segments);

}  // namespace render
