/*
 * Tests a cache that keeps font match answers in a text file, each found by a question string and
 * valid only under the stamp it was stored with. The fixture gives each test a temporary folder
 * holding a dummy font file and, once something is stored, the cache file "matches". Nearly every
 * step builds a new FontMatchCache on the same path, so no answer rests on state held by an
 * earlier object. The last two tests turn to the static side: what changes the stamp, and that
 * choosing a font through GetFontInstance leaves an answer in the default file.
 */
#include "platform/gfx/Font.h"
#include "platform/gfx/FontMatchCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace vorlin::gfx;
namespace fs = std::filesystem;

namespace {

class FontMatchCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep folders apart, both for tests running at
        // once in several processes and for tests sharing one process.
        fFolder = fs::temp_directory_path() / ("font-matches-" + std::to_string(::getpid()) + "-"
                                               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder of the same name may be left over, and its old
        // "matches" file would answer questions. Removing a path that does not exist is no error.
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        fFont = fFolder / "Face.ttf";
        // The file has to exist because its modification time is part of what the tests change.
        // The unnamed stream closes at the end of the statement, so the file is finished before a
        // test stores an answer about it.
        std::ofstream(fFont) << "not really a font";
    }
    void TearDown() override { fs::remove_all(fFolder); }

    FontMatch Match() const { return FontMatch{fFont.string(), 1, "Liberation Sans", 80, 0}; }
    // Gives an empty string when the file is missing or empty, so a check that some text is absent
    // also needs a check that the file was written.
    std::string Text() const
    {
        std::ifstream in(fFolder / "matches");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path fFolder;
    fs::path fFont;
};

} // namespace

TEST_F(FontMatchCacheTest, AnAnswerIsKeptUnderItsStampWhileItsFileStaysAsItWas)
{
    const fs::path file = fFolder / "matches";
    FontMatchCache(file, "stamp one").Store("Tahoma/11/400/roman", Match());

    std::optional<FontMatch> found = FontMatchCache(file, "stamp one").Find("Tahoma/11/400/roman");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Path, fFont.string());
    EXPECT_EQ(found->Index, 1);
    EXPECT_EQ(found->Family, "Liberation Sans");
    EXPECT_EQ(found->Weight, 80);
    EXPECT_FALSE(FontMatchCache(file, "stamp one").Find("Tahoma/12/400/roman")) << "another question";
    EXPECT_FALSE(FontMatchCache(file, "stamp two").Find("Tahoma/11/400/roman")) << "the configuration changed";

    // The font file changed, then went: the answer is asked again.
    fs::last_write_time(fFont, fs::last_write_time(fFont) + std::chrono::seconds(5));
    // Five seconds is well above the resolution of file times, so the change shows even where
    // times are stored coarsely.
    EXPECT_FALSE(FontMatchCache(file, "stamp one").Find("Tahoma/11/400/roman"));
    // The answer is stored again so that the removal below starts from a valid entry. Without this
    // the last check would pass merely because of the changed time.
    FontMatchCache(file, "stamp one").Store("Tahoma/11/400/roman", Match());
    ASSERT_TRUE(FontMatchCache(file, "stamp one").Find("Tahoma/11/400/roman"));
    fs::remove(fFont);
    EXPECT_FALSE(FontMatchCache(file, "stamp one").Find("Tahoma/11/400/roman"));
}

TEST_F(FontMatchCacheTest, UnderANewStampOnlyNewAnswersAreWritten)
{
    const fs::path file = fFolder / "matches";
    FontMatchCache(file, "old").Store("Arial/11/400/roman", Match());
    FontMatchCache(file, "new").Store("Tahoma/11/700/roman", Match());
    FontMatchCache again(file, "new");
    EXPECT_FALSE(again.Find("Arial/11/400/roman"));
    EXPECT_TRUE(again.Find("Tahoma/11/700/roman"));
    // Find alone would also fail if the old row were merely skipped. Reading the raw text shows
    // that the store under the new stamp dropped it from the file.
    EXPECT_EQ(Text().find("Arial"), std::string::npos) << Text();
}

TEST_F(FontMatchCacheTest, DamagedFilesAndUnstorableTextsAreNoAnswers)
{
    const fs::path file = fFolder / "matches";
    // A full row here has seven fields parted by tabs, starting with the question, path, index,
    // family and weight. The short row stops after three, and the row of six tabs has seven empty
    // fields.
    const char* damaged[] = {
        "",
        "vorlin font matches 1\n",
        "another header\nstamp s\nk\t/f\t0\tF\t80\t0\t-\n",
        "vorlin font matches 1\nstamp s\nk\t/f\t0\n",                     // fields missing
        "vorlin font matches 1\nstamp s\nk\trelative.ttf\t0\tF\t80\t0\t-\n", // not a full path
        "vorlin font matches 1\nstamp s\n\t\t\t\t\t\t\n\xff\xfe\n",
    };
    for (const char* text : damaged) {
        // Truncating makes each sample the whole file, and the unnamed stream is closed before the
        // cache opens the path.
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(FontMatchCache(file, "s").Find("k")) << text;
    }

    FontMatchCache cache(file, "s");
    // A tab inside the question would shift the fields of its row, and a line break in the family
    // would cut the row in two. Both are the format's separators, so such entries must not come
    // back as answers.
    cache.Store("with\ttab", Match());
    FontMatch odd = Match();
    odd.Family = "two\nlines";
    cache.Store("k", odd);
    EXPECT_FALSE(FontMatchCache(file, "s").Find("with\ttab"));
    EXPECT_FALSE(FontMatchCache(file, "s").Find("k"));

    // Nowhere to keep it: nothing kept, nothing raised.
    FontMatchCache(fs::path(), "s").Store("k", Match());
    // fFont is a regular file, so no folder can be made at that path. No check follows these two
    // calls; an exception escaping from either would fail the test.
    FontMatchCache(fFont / "matches", "s").Store("k", Match()); // under a file
}

TEST_F(FontMatchCacheTest, TheStampFollowsTheUsersFontconfigFoldersAndEnvironment)
{
    const std::string config = (fFolder / "config").string();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The folder named by the variable does not exist yet, so this is the stamp for a missing
    // configuration folder.
    const std::string before = FontMatchCache::CurrentStamp();
    // Two calls with nothing changed between them must agree, or an answer stored at one start
    // could not be found at the next.
    EXPECT_EQ(FontMatchCache::CurrentStamp(), before);
    fs::create_directories(fFolder / "config" / "fontconfig");
    const std::string made = FontMatchCache::CurrentStamp();
    EXPECT_NE(made, before);
    // Only this variable changes after "made" was taken, so the difference must come from the
    // environment and not from the folders.
    setenv("FONTCONFIG_FILE", "/elsewhere/fonts.conf", 1);
    EXPECT_NE(FontMatchCache::CurrentStamp(), made);
    // The environment belongs to the whole process, so settings left here would reach later tests
    // run in it.
    unsetenv("FONTCONFIG_FILE");
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FontMatchCacheTest, AFontChosenOnceIsKeptForTheNextStart)
{
    // Each test runs in a process of its own, whose cache folder is set by
    // the build: the first font chosen goes into the file there.
    const fs::path file = FontMatchCache::DefaultFile();
    ASSERT_FALSE(file.empty());
    FontDescription desc;
    desc.Family = "Cache Test Sans";
    desc.Height = -13;
    auto font = GetFontInstance(desc);
    // The question has to be spelled just as GetFontInstance stores it: family, size, weight and
    // slant. Height -13 appears as 13.000000, and the untouched weight and slant as 400 and roman.
    std::optional<FontMatch> kept =
        FontMatchCache(file, FontMatchCache::CurrentStamp()).Find("Cache Test Sans/13.000000/400/roman");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Path, font->FilePath());
}
