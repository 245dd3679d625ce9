// A skin folder as one byte string, so that a fuzzer can mutate Options.dat
// and its pictures together: records of a file name, a zero byte, the
// length as four bytes (little end first) and the file's bytes. Names are
// cut down to letters, digits, ".", "-" and "_"; a length past the end
// takes what is left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlin::fuzz {

using SkinFile = std::pair<std::string, std::string>; // name, bytes

inline std::vector<SkinFile> UnpackSkin(std::string_view data, size_t maxFiles = 16)
{
    std::vector<SkinFile> files;
    while (!data.empty() && files.size() < maxFiles) {
        const size_t zero = data.find('\0');
        if (zero == std::string_view::npos)
            break;
        std::string name;
        for (char c : data.substr(0, std::min<size_t>(zero, 64)))
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
                || c == '_')
                name += c;
        data.remove_prefix(zero + 1);
        uint32_t length = 0;
        for (int i = 0; i < 4 && !data.empty(); ++i) {
            length |= uint32_t(uint8_t(data[0])) << (8 * i);
            data.remove_prefix(1);
        }
        const std::string_view bytes = data.substr(0, std::min<size_t>(length, data.size()));
        data.remove_prefix(bytes.size());
        if (!name.empty() && name != "." && name != "..")
            files.emplace_back(name, std::string(bytes));
    }
    return files;
}

inline std::string PackSkin(const std::filesystem::path& folder)
{
    std::string out;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            paths.push_back(entry.path());
    // Options.dat first, the pictures after it in name order.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        return std::pair(a.filename() != "Options.dat", a.filename()) < std::pair(b.filename() != "Options.dat", b.filename());
    });
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string b = bytes.str();
        out += path.filename().string();
        out += '\0';
        for (int i = 0; i < 4; ++i)
            out += char(uint8_t(b.size() >> (8 * i)));
        out += b;
    }
    return out;
}

} // namespace vorlin::fuzz
