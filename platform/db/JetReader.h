// Reads an Access file in this process through mdbtools. The library can
// crash, hang or run out of memory on a damaged file, so the program reads
// only through JetFile, which runs this reader in a child process.
#pragma once

#include "platform/db/Database.h"

#include <mdbtools.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlin::db {

class JetReader {
public:
    // Rows are converted into buffers of this size; a longer value is
    // converted again at the size it needs, up to the value limit.
    static constexpr size_t kDefaultRowBufferSize = 64 << 10;
    // Opens the file read-only; errors name the file and what is wrong.
    JetReader(const std::string& path, size_t valueLimit, size_t rowBufferSize = kDefaultRowBufferSize);
    ~JetReader();
    JetReader(const JetReader&) = delete;
    JetReader& operator=(const JetReader&) = delete;

    std::vector<std::string> Tables();
    std::vector<std::string> Columns(const std::string& table);
    void ReadRows(const std::string& table, const std::vector<std::string>& columns,
                  const std::function<void(const std::vector<std::string>&)>& onRow);

private:
    static bool IsText(const MdbColumn& column);
    // The current row's value of the column, converted whole into `value`
    // (which holds it as far as the row's buffer took it).
    void ConvertWhole(const MdbColumn& column, std::string& value);

    MdbHandle* fMdb = nullptr;
    std::string fPath;
    size_t fValueLimit;
    size_t fRowBufferSize;
    // The catalogue is read once.
    std::vector<std::string> fTables;
    bool fCatalogRead = false;
};

} // namespace vorlin::db
