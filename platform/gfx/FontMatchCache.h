// fontconfig's answers kept between runs. Reading the font configuration
// costs about 10 ms at every start (fontconfig parses its files and maps the
// caches of every font folder), while the program asks for the same two or
// three fonts each time. The answers are kept in a file of the user's cache
// folder under a stamp of what could change them: fontconfig's files and
// folders of configuration, its caches, the font folders, and its
// environment. Another stamp, or a font file changed or gone, sends the
// question to fontconfig again.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vorlin::gfx {

// A font file fontconfig chose, with what it said of it.
struct FontMatch {
    std::string Path;
    int Index = 0;
    std::string Family;
    int Weight = 0;
    int Slant = 0;
};

class FontMatchCache {
public:
    // $XDG_CACHE_HOME/vorlin/font-matches (~/.cache when unset).
    static std::filesystem::path DefaultFile();
    // The state of everything that could change fontconfig's answers.
    static std::string CurrentStamp();

    // Reads the file; a missing or damaged one is an empty cache.
    FontMatchCache(std::filesystem::path file, std::string stamp);

    // The answer kept for `key` under this cache's stamp, while its font
    // file is as it was then.
    std::optional<FontMatch> Find(const std::string& key) const;
    // Keeps an answer and writes the file (entries under another stamp go).
    // Failing to write is no error: the cache only saves time.
    void Store(const std::string& key, const FontMatch& match);

private:
    struct Entry {
        FontMatch Match;
        std::string FileState;
    };
    void _Write() const;

    std::filesystem::path fFile;
    std::string fStamp;
    std::map<std::string, Entry> fEntries;
};

} // namespace vorlin::gfx
