// Access (Jet) files: opened from a file (the library reads only files),
// every table listed and its first columns read.
//
// Under libFuzzer the reader runs in this process, so that the fuzzer sees
// the coverage of mdbtools and our reader and catches what goes wrong in
// them; scripts/fuzz lets it go on past the library's own crashes and hangs,
// which the program contains in its reader process. The replay in the tests
// goes the program's way, through that process: every saved input must end
// in rows or an error, never in a crash or a hang of the caller.
#include "platform/db/JetFile.h"
#include "platform/db/JetReader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kValueLimit = 64 << 10; // the library allocates this much per value: small keeps runs quick

template <typename Reader>
void ReadEverything(Reader& reader)
{
    for (const std::string& table : reader.Tables()) {
        std::vector<std::string> columns = reader.Columns(table);
        columns.resize(std::min<size_t>(columns.size(), 3));
        size_t rows = 0;
        reader.ReadRows(table, columns, [&](const auto&) { ++rows; });
    }
}

} // namespace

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
#ifdef VORLIN_FUZZING
        JetReader reader(path, kValueLimit);
        ReadEverything(reader);
#else
        JetFile jet;
        jet.SetValueLimit(kValueLimit);
        jet.SetQuietLimit(2000); // well inside the test's time limit per input
        jet.Open(path);
        ReadEverything(jet);
#endif
    } catch (const Error&) {
    }
    std::remove(path.c_str());
    return 0;
}
