// A skin folder: Options.dat and its pictures (packed as in SkinArchive.h)
// loaded by a skin manager, then every section painted in every state at
// two sizes over a painted parent, as controls paint them.
#include "skin/core/sSkinManager.h"
#include "skin/core/sSkinPaint.h"
#include "tests/fuzz/SkinArchive.h"

#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& SkinsFolder()
{
    // Made once per process and named by its id. VORLIN_SKIN_DIR is set here as well, so this must
    // be called before a manager looks for a skin.
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("vorlin-fuzz-skins-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        ::setenv("VORLIN_SKIN_DIR", f.c_str(), 1);
        std::atexit([] { fs::remove_all(SkinsFolder()); });
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorlin;
    using namespace vorlin::skin;
    const fs::path folder = SkinsFolder() / "F";
    // Emptied for every input, or pictures of the input before could be found by this skin and a
    // crash would not repeat from its own input alone.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : fuzz::UnpackSkin(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::ofstream(folder / name, std::ios::binary) << bytes;

    TsSkinManager manager(nullptr);
    try {
        manager.SetSkinName("F");
    } catch (const std::exception&) {
        return 0;
    }
    // A skin can also fail to load without an exception, and then there is nothing to paint.
    if (!manager.SkinData().Loaded)
        return 0;
    Bitmap parentPicture(120, 60);
    parentPicture.Fill(gfx::MakeColor(90, 120, 150));
    const TsParentCacheInfo parent{&parentPicture, 0, 0, true};
    const auto& sections = manager.Records().Sections;
    // At most 200 sections, two sizes and three states, so 1200 paintings per input. The 1 by 1
    // size leaves no room for borders.
    for (size_t i = 0; i < sections.size() && i < 200; ++i)
        for (gfx::Size s : {gfx::Size{1, 1}, gfx::Size{97, 25}})
            for (int32_t state = 0; state < 3; ++state) {
                Bitmap control(s.Width, s.Height);
                PaintWholeSection(&manager, int32_t(i), sections[i].SectionName, parent, control, {3, 2}, state);
            }
    return 0;
}
