#pragma once
// The one failure convention of the core: an exception carrying the text the user sees.

#include <stdexcept>
#include <string>

namespace quorvex {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvex
