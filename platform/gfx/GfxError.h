#pragma once

#include <stdexcept>
#include <string>

namespace vorlin::gfx {

// Raised for bad image files, impossible bitmap sizes and missing fonts.
// The message is meant for the user.
class GfxError : public std::runtime_error {
public:
    explicit GfxError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vorlin::gfx
