/*
 * Reads a file's leading bytes and looks for an engine name in them.
 */
#include "platform/db/FileHead.h"

#include <algorithm>
#include <cstdio>

namespace vorlin::db {

std::optional<std::string> ReadFileHead(const std::string& path, size_t bytes)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return std::nullopt;
    std::string head(bytes, '\0');
    head.resize(std::fread(head.data(), 1, bytes, in));
    std::fclose(in);
    return head;
}

bool NamesAccessEngine(std::string_view head)
{
    // Both names are 15 bytes long, so at least 19 bytes are needed; the size check keeps substr
    // from throwing.
    const std::string_view engine = head.size() > 4 ? head.substr(4, std::min<size_t>(head.size() - 4, 15)) : "";
    return engine == "Standard Jet DB" || engine == "Standard ACE DB";
}

} // namespace vorlin::db
