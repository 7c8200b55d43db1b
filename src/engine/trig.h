// The game's trigonometry and exponential, the same to the last bit on every host. C libraries
// differ by an ulp here and there (the browser's from the desktop's), and a simulation fed by them
// drifts apart; these use only IEEE basic operations and sqrt, which every host rounds alike.
// Accuracy: the float result of a double-precision evaluation (well under one float ulp).
#pragma once

namespace engine {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);  // x clamped to [-1, 1]
float Acos(float x);  // x clamped to [-1, 1]
float Atan2(float y, float x);
float Exp(float x);

}  // namespace engine
