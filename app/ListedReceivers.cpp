/*
 * Packs listed texts into blocks that are reused after Clear, and finds them again by row number,
 * which must lie below Count().
 */
#include "app/ListedReceivers.h"

#include <cstring>
#include <stdexcept>

namespace vorlin::app {

void ListedReceivers::Clear()
{
    fRows.clear();
    fLong.clear();
    fUsed = 0;
}

void ListedReceivers::Add(std::string_view id, std::string_view name)
{
    const size_t bytes = id.size() + name.size();
    // 0xFFFF marks a long row, so 65534 bytes is the most a packed text may have; two such texts
    // still fit one block.
    if (id.size() >= kLong || name.size() >= kLong) {
        fRows.push_back({uint32_t(fLong.size()), kLong, kLong});
        fLong.push_back({std::string(id), std::string(name)});
        return;
    }
    // Rows never straddle blocks.
    if (fUsed % kBlockBytes + bytes > kBlockBytes)
        fUsed += kBlockBytes - fUsed % kBlockBytes;
    if (fUsed + bytes > size_t(UINT32_MAX))
        throw std::length_error("too many receivers listed");
    // With 262140 bytes used, a row of 10 skips the last 4 and starts block 1 at offset 0.
    const size_t block = fUsed / kBlockBytes;
    if (block == fBlocks.size())
        fBlocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes)); // untouched until written
    char* at = fBlocks[block].get() + fUsed % kBlockBytes;
    if (!id.empty())
        std::memcpy(at, id.data(), id.size());
    if (!name.empty())
        std::memcpy(at + id.size(), name.data(), name.size());
    fRows.push_back({uint32_t(fUsed), uint16_t(id.size()), uint16_t(name.size())});
    fUsed += bytes;
}

std::string_view ListedReceivers::Id(int row) const
{
    const Row& r = fRows[size_t(row)];
    // Add marks both lengths of a long row, even if only the name is long, so testing one is
    // enough; At then indexes fLong.
    if (r.IdLength == kLong)
        return fLong[r.At].Id;
    return {fBlocks[r.At / kBlockBytes].get() + r.At % kBlockBytes, r.IdLength};
}

std::string_view ListedReceivers::Name(int row) const
{
    const Row& r = fRows[size_t(row)];
    if (r.IdLength == kLong)
        return fLong[r.At].Name;
    return {fBlocks[r.At / kBlockBytes].get() + r.At % kBlockBytes + r.IdLength, r.NameLength};
}

} // namespace vorlin::app
