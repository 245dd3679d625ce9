// Reading Microsoft Access files (Jet 3, Jet 4 and ACE) through mdbtools, to
// bring a receiver base kept in Access over: tables, columns and rows as
// UTF-8 text. Read only; every error names the file and what is wrong.
// The library runs in a child process that opens the file and answers the
// calls that follow: a damaged file that crashes or hangs it, or makes it
// eat memory, becomes an error here, and the next call starts another.
#pragma once

#include "platform/db/Database.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlin::db {

namespace detail {
class JetReaderProcess;
}

// True when the file carries the Jet or ACE engine's signature.
bool IsAccessFile(const std::string& path);

class JetFile {
public:
    JetFile();
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // Opens the file read-only: an error when it is missing, is no Access
    // file, or its pages are damaged or cut short.
    void Open(const std::string& path);
    void Close();
    const std::string& Path() const { return fPath; }
    // The longest Text or Memo value read whole; a longer one is an error,
    // never cut. The library sizes its value buffers by it; set before Open.
    static constexpr size_t kDefaultValueLimit = size_t(8) << 20;
    void SetValueLimit(size_t bytes) { fValueLimit = bytes; }
    // The reader is stopped, and the file reported damaged, when it sends
    // nothing for this long or grows past the memory limit below.
    static constexpr int kDefaultQuietMilliseconds = 10000;
    void SetQuietLimit(int milliseconds) { fQuietLimit = milliseconds; }
    static constexpr size_t kDefaultMemoryLimit = size_t(512) << 20;
    // Address space the reader may take beyond the program's own.
    void SetMemoryLimit(size_t bytes) { fMemoryLimit = bytes; }

    // The user tables, in the file's order.
    std::vector<std::string> Tables();
    // A table's columns in order; an error naming the table when there is none.
    std::vector<std::string> Columns(const std::string& table);
    // Every row of the table, those columns as text (Text and Memo in UTF-8,
    // whole; numbers as their decimal text; NULL as empty), in file order.
    using Row = std::vector<std::string>;
    void ReadRows(const std::string& table, const std::vector<std::string>& columns,
                  const std::function<void(const Row&)>& onRow);
    // Sets the reader on those rows now, while the program does other work;
    // the ReadRows of the same table and columns that follows takes them
    // (any other call drops them). Errors come with that ReadRows.
    void ReadRowsAhead(const std::string& table, const std::vector<std::string>& columns);
    // Nothing more is asked for now: the reader ends while the program goes
    // on (a later call starts another).
    void EndQuestions();

private:
    // The reader, started again when the last one failed.
    detail::JetReaderProcess& _Reader();
    // Asks the reader and hands on its answer.
    void _Ask(char question, const std::vector<std::string>& texts,
              const std::function<void(char kind, const std::vector<std::string>& texts)>& onFrame);

    std::unique_ptr<detail::JetReaderProcess> fReader;
    std::optional<std::vector<std::string>> fAhead; // the rows asked for ahead (table, columns), if any
    std::string fPath;
    size_t fValueLimit = kDefaultValueLimit;
    int fQuietLimit = kDefaultQuietMilliseconds;
    size_t fMemoryLimit = kDefaultMemoryLimit;
    // The catalogue is read once per file.
    std::vector<std::string> fTables;
    bool fCatalogRead = false;
};

} // namespace vorlin::db
