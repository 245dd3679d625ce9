// Reading and writing image files. Every reader checks sizes against the
// data before allocating and raises GfxError with a clear message for a
// broken, truncated or hostile file.
#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorlin::gfx {

// BMP: 1, 4 and 8-bit paletted (plain and run-length encoded), 16, 24 and
// 32-bit, bottom-up and top-down. The result is 24-bit, except 32-bit files
// which keep their fourth byte.
Bitmap DecodeBmp(std::span<const uint8_t> data);
Bitmap ReadBmpFile(const std::string& path);
// Writes a 24-bit bottom-up BMP (32-bit bitmaps lose their fourth byte).
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);
void WriteBmpFile(const std::string& path, const Bitmap& bitmap);

// JPEG (baseline and progressive; grey, colour and CMYK) into 24 bits.
Bitmap DecodeJpeg(std::span<const uint8_t> data);
Bitmap ReadJpegFile(const std::string& path);

// PNG, 24-bit colour, for screenshots and test output.
void WritePngFile(const std::string& path, const Bitmap& bitmap);

// Whole file as bytes; GfxError naming the file when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

} // namespace vorlin::gfx
