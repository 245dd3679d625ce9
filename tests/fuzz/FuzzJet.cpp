// Access (Jet) files: opened from a file (the library reads only files),
// every table listed and its first columns read.
#include "platform/db/JetFile.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/vorlin-fuzz-jet-" + std::to_string(::getpid()) + ".mdb";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    using namespace vorlin::db;
    try {
        JetFile jet;
        jet.SetValueLimit(64 << 10); // the library allocates this much per value: small keeps runs quick
        jet.SetQuietLimit(2000);      // well inside the fuzzer's time limit per input
        jet.Open(path);
        for (const std::string& table : jet.Tables()) {
            std::vector<std::string> columns = jet.Columns(table);
            columns.resize(std::min<size_t>(columns.size(), 3));
            size_t rows = 0;
            jet.ReadRows(table, columns, [&](const JetFile::Row&) { ++rows; });
        }
    } catch (const Error&) {
    }
    std::remove(path.c_str());
    return 0;
}
