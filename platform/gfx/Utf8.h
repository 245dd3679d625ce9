// UTF-8 decoding and encoding; malformed bytes become U+FFFD, one per byte.
#pragma once

#include <string>
#include <string_view>

namespace vorlin::gfx {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

} // namespace vorlin::gfx
