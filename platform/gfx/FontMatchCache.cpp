/*
 * Keeps font matches in a tab-separated text file, valid only for one stamp of the font set-up.
 * The caller builds the stamp first and hands it to the constructor, which loads the entries only
 * when the file's second line carries the same one. A lookup then checks the matched font file
 * itself again, so a stale entry counts as a miss. Storing an answer changes the map in memory and
 * rewrites the whole file from it.
 */
#include "platform/gfx/FontMatchCache.h"

#include "platform/shell/DataFolders.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlin::gfx {

namespace {

// Changes with the question Font.cpp asks fontconfig.
constexpr const char* kHeader = "vorlin font matches 1";


// Modification time and size of a file or folder, or "-" when absent.
std::string StateOf(const std::string& path)
{
    struct stat info {};
    // The text is compared for equality only and not parsed back: 340 bytes changed at second 12,
    // nanosecond 5 give "12.5/340". A failing stat counts as absent, whatever the cause.
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return "-";
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + "/"
           + std::to_string(info.st_size);
}

// Tabs part the fields and newlines the entries, so text holding either would be read back as
// different fields.
bool Storable(const std::string& text)
{
    return text.find_first_of("\t\n\r") == std::string::npos;
}

// Empty fields are kept, so positions stay fixed: "a", two tabs and "b" give three fields, the
// middle one empty. A line without a tab gives one field.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        out.push_back(line.substr(from, tab - from));
    out.push_back(line.substr(from));
    return out;
}

} // namespace

std::filesystem::path FontMatchCache::DefaultFile()
{
    return shell::UserCacheFolder() / "vorlin" / "font-matches";
}

std::string FontMatchCache::CurrentStamp()
{
    using shell::EnvironmentVariable;
    const std::string config = shell::UserConfigFolder().string(), cache = shell::UserCacheFolder().string(),
                      data = shell::UserDataFolder().string(), home = shell::HomeFolder().string();
    std::string stamp = "env " + EnvironmentVariable("FONTCONFIG_FILE") + "|" + EnvironmentVariable("FONTCONFIG_PATH")
                        + "|" + EnvironmentVariable("FONTCONFIG_SYSROOT");
    // The order is part of the stamp, as the states are joined without their paths. Adding,
    // removing or moving a path makes existing files count as outdated.
    const std::string watched[] = {"/etc/fonts", "/etc/fonts/fonts.conf", "/etc/fonts/conf.d",
                                   "/etc/fonts/local.conf", config + "/fontconfig", config + "/fontconfig/fonts.conf",
                                   config + "/fontconfig/conf.d", home + "/.fonts.conf", home + "/.fonts.conf.d",
                                   "/var/cache/fontconfig", cache + "/fontconfig", home + "/.fontconfig",
                                   "/usr/share/fonts", "/usr/local/share/fonts", data + "/fonts", home + "/.fonts"};
    for (const std::string& path : watched)
        stamp += " " + StateOf(path);
    return stamp;
}

FontMatchCache::FontMatchCache(std::filesystem::path file, std::string stamp)
    : fFile(std::move(file)), fStamp(std::move(stamp))
{
    // An empty path turns the cache off: nothing is read here, and Store returns early.
    if (fFile.empty())
        return;
    // Read at every start: plain C reading, without the stream library's
    // locale set up on its first use.
    FILE* in = std::fopen(fFile.c_str(), "r");
    if (!in)
        return;
    char* buffer = nullptr;
    size_t capacity = 0;
    std::vector<std::string> lines;
    // getline grows the one buffer as needed and keeps the newline, which is cut here; a last line
    // may lack it. The buffer comes from malloc, hence the free after the loop.
    for (ssize_t n; (n = ::getline(&buffer, &capacity, in)) > 0;)
        lines.emplace_back(buffer, size_t(n) - (buffer[n - 1] == '\n' ? 1 : 0));
    std::free(buffer);
    std::fclose(in);
    if (lines.size() < 2 || lines[0] != kHeader || lines[1] != "stamp " + fStamp)
        return; // another stamp: every answer may have changed
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        // The seven fields are key, path, index, family, weight, slant and file state, in the
        // order _Write puts them. A line with another count or without an absolute path is skipped
        // alone, and the rest still load.
        if (f.size() != 7 || f[1].empty() || f[1].front() != '/')
            continue;
        Entry entry;
        entry.Match.Path = f[1];
        entry.Match.Index = std::atoi(f[2].c_str());
        entry.Match.Family = f[3];
        entry.Match.Weight = std::atoi(f[4].c_str());
        entry.Match.Slant = std::atoi(f[5].c_str());
        entry.FileState = f[6];
        // If a key occurs twice, the later line wins.
        fEntries[f[0]] = std::move(entry);
    }
}

std::optional<FontMatch> FontMatchCache::Find(const std::string& key) const
{
    auto it = fEntries.find(key);
    // The font file is looked at on each call, so one replaced while the program runs is noticed
    // too.
    if (it == fEntries.end() || StateOf(it->second.Match.Path) != it->second.FileState)
        return std::nullopt;
    return it->second.Match;
}

void FontMatchCache::Store(const std::string& key, const FontMatch& match)
{
    // The stamp is tested as well because it holds environment values, and a newline there would
    // break the file's second line.
    if (fFile.empty() || !Storable(key) || !Storable(match.Path) || !Storable(match.Family) || !Storable(fStamp))
        return;
    fEntries[key] = Entry{match, StateOf(match.Path)};
    _Write();
}

void FontMatchCache::_Write() const
{
    std::error_code error;
    // The error is dropped on purpose: without the folder, the fopen below fails and nothing is
    // written.
    std::filesystem::create_directories(fFile.parent_path(), error);
    // Written aside and renamed over: a program starting meanwhile reads the
    // old file or the new one, never half of one.
    const std::string aside = fFile.string() + "." + std::to_string(::getpid());
    // The process number keeps two programs from writing the same side file. It lies in the
    // target's folder, since rename cannot cross file systems.
    FILE* out = std::fopen(aside.c_str(), "w");
    if (!out)
        return;
    std::string text = std::string(kHeader) + "\nstamp " + fStamp + "\n";
    for (const auto& [key, entry] : fEntries)
        text += key + '\t' + entry.Match.Path + '\t' + std::to_string(entry.Match.Index) + '\t' + entry.Match.Family
                + '\t' + std::to_string(entry.Match.Weight) + '\t' + std::to_string(entry.Match.Slant) + '\t'
                + entry.FileState + '\n';
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose comes first because it flushes the last buffered bytes and may fail on a full disk.
    // The rename is reached only after a complete write; otherwise the side file is removed and
    // the old cache stays.
    if (std::fclose(out) != 0 || !written || std::rename(aside.c_str(), fFile.c_str()) != 0)
        std::remove(aside.c_str());
}

} // namespace vorlin::gfx
