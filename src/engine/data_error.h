// A fault in the authored data: thrown while loading only, caught by main(), which prints the one
// message ("data/<file>: <field path>: <what>") and exits with kDataErrorExitCode.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

constexpr int kDataErrorExitCode = 2;

class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
