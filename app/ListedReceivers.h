// The ids and names a search listed, kept by the main window for its
// receiver list (which asks for the rows it shows): their texts side by
// side in large blocks and eight bytes per row, so that a hundred thousand
// receivers take about three megabytes and refilling allocates almost
// nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::app {

class ListedReceivers {
public:
    // Forgets every row; the blocks stay for the next search.
    void Clear();
    void Add(std::string_view id, std::string_view name);
    int Count() const { return int(fRows.size()); }
    // Valid until the next Clear.
    std::string_view Id(int row) const;
    std::string_view Name(int row) const;

private:
    static constexpr size_t kBlockBytes = size_t(256) << 10;
    static constexpr uint16_t kLong = 0xFFFF; // an id or name too long for a row: kept apart
    struct Row {
        uint32_t At; // where the id starts (the name follows): block * kBlockBytes + offset, or the long row
        uint16_t IdLength;
        uint16_t NameLength;
    };
    struct LongRow {
        std::string Id, Name;
    };

    std::deque<Row> fRows;
    std::vector<std::unique_ptr<char[]>> fBlocks;
    std::vector<LongRow> fLong;
    size_t fUsed = 0; // bytes of the blocks in use, the last row's end
};

} // namespace vorlin::app
