// Runs a fuzz target once on every given file, and every file in every
// given folder (recursively): the seeds and the saved reproducers, replayed
// by the tests under the sanitizers, so that a fixed crash stays fixed.
// With --pack-skins, a folder that holds Options.dat is one input: the
// whole skin folder packed (see SkinArchive.h).
#include "tests/fuzz/SkinArchive.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace fs = std::filesystem;

namespace {

int gRuns = 0;

void RunOne(const std::string& bytes, const std::string& what)
{
    std::fprintf(stderr, "replay: %s\n", what.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++gRuns;
}

void Replay(const fs::path& path, bool packSkins)
{
    if (fs::is_directory(path)) {
        if (packSkins && fs::is_regular_file(path / "Options.dat")) {
            RunOne(vorlin::fuzz::PackSkin(path), path.string() + " (packed)");
            return;
        }
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(path))
            entries.push_back(entry.path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries)
            Replay(entry, packSkins);
        return;
    }
    if (!fs::is_regular_file(path) || path.filename() == "README.md")
        return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    RunOne(bytes.str(), path.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    bool packSkins = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pack-skins") {
            packSkins = true;
            continue;
        }
        if (!fs::exists(arg)) {
            std::fprintf(stderr, "replay: %s does not exist\n", arg.c_str());
            return 2;
        }
        Replay(arg, packSkins);
    }
    std::fprintf(stderr, "replay: %d inputs, no crash\n", gRuns);
    return gRuns > 0 ? 0 : 1;
}
