// Text to vector: "(1.5, -2, 3e1)" or "1.5,-2,3e1". "." is the decimal separator whatever the locale.
#pragma once

#include <string>

#include "engine/math.h"

namespace PentarcLib {

class ConvertLib {
public:
    // Parts beyond the third are ignored. Text with fewer than three numbers logs one error and
    // gives 0 for each part that is missing or not a number.
    static engine::Vector3 StringToVector3(const std::string& sVector);
};

}  // namespace PentarcLib
