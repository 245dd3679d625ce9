#include "platform/gfx/FontMatchCache.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlin::gfx {

namespace {

// Changes with the question Font.cpp asks fontconfig.
constexpr const char* kHeader = "vorlin font matches 1";

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $NAME, or HOME joined with the fallback; empty without either.
std::string XdgFolder(const char* name, const char* underHome)
{
    std::string folder = Env(name);
    if (!folder.empty() && folder.front() == '/')
        return folder;
    const std::string home = Env("HOME");
    return home.empty() ? std::string() : home + "/" + underHome;
}

// Modification time and size of a file or folder, or "-" when absent.
std::string StateOf(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return "-";
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + "/"
           + std::to_string(info.st_size);
}

bool Storable(const std::string& text)
{
    return text.find_first_of("\t\n\r") == std::string::npos;
}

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
    const std::string cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    return cache.empty() ? std::filesystem::path() : std::filesystem::path(cache) / "vorlin" / "font-matches";
}

std::string FontMatchCache::CurrentStamp()
{
    const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    const std::string cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    const std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
    const std::string home = Env("HOME");
    std::string stamp = "env " + Env("FONTCONFIG_FILE") + "|" + Env("FONTCONFIG_PATH") + "|" + Env("FONTCONFIG_SYSROOT");
    const std::string watched[] = {
        "/etc/fonts", "/etc/fonts/fonts.conf", "/etc/fonts/conf.d", "/etc/fonts/local.conf",
        config.empty() ? "" : config + "/fontconfig", config.empty() ? "" : config + "/fontconfig/fonts.conf",
        config.empty() ? "" : config + "/fontconfig/conf.d", home.empty() ? "" : home + "/.fonts.conf",
        home.empty() ? "" : home + "/.fonts.conf.d", "/var/cache/fontconfig",
        cache.empty() ? "" : cache + "/fontconfig", home.empty() ? "" : home + "/.fontconfig", "/usr/share/fonts",
        "/usr/local/share/fonts", data.empty() ? "" : data + "/fonts", home.empty() ? "" : home + "/.fonts"};
    for (const std::string& path : watched)
        stamp += " " + StateOf(path);
    return stamp;
}

FontMatchCache::FontMatchCache(std::filesystem::path file, std::string stamp)
    : fFile(std::move(file)), fStamp(std::move(stamp))
{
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
    for (ssize_t n; (n = ::getline(&buffer, &capacity, in)) > 0;)
        lines.emplace_back(buffer, size_t(n) - (buffer[n - 1] == '\n' ? 1 : 0));
    std::free(buffer);
    std::fclose(in);
    if (lines.size() < 2 || lines[0] != kHeader || lines[1] != "stamp " + fStamp)
        return; // another stamp: every answer may have changed
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        if (f.size() != 7 || f[1].empty() || f[1].front() != '/')
            continue;
        Entry entry;
        entry.Match.Path = f[1];
        entry.Match.Index = std::atoi(f[2].c_str());
        entry.Match.Family = f[3];
        entry.Match.Weight = std::atoi(f[4].c_str());
        entry.Match.Slant = std::atoi(f[5].c_str());
        entry.FileState = f[6];
        fEntries[f[0]] = std::move(entry);
    }
}

std::optional<FontMatch> FontMatchCache::Find(const std::string& key) const
{
    auto it = fEntries.find(key);
    if (it == fEntries.end() || StateOf(it->second.Match.Path) != it->second.FileState)
        return std::nullopt;
    return it->second.Match;
}

void FontMatchCache::Store(const std::string& key, const FontMatch& match)
{
    if (fFile.empty() || !Storable(key) || !Storable(match.Path) || !Storable(match.Family) || !Storable(fStamp))
        return;
    fEntries[key] = Entry{match, StateOf(match.Path)};
    _Write();
}

void FontMatchCache::_Write() const
{
    std::error_code error;
    std::filesystem::create_directories(fFile.parent_path(), error);
    // Written aside and renamed over: a program starting meanwhile reads the
    // old file or the new one, never half of one.
    const std::string aside = fFile.string() + "." + std::to_string(::getpid());
    FILE* out = std::fopen(aside.c_str(), "w");
    if (!out)
        return;
    std::string text = std::string(kHeader) + "\nstamp " + fStamp + "\n";
    for (const auto& [key, entry] : fEntries)
        text += key + '\t' + entry.Match.Path + '\t' + std::to_string(entry.Match.Index) + '\t' + entry.Match.Family
                + '\t' + std::to_string(entry.Match.Weight) + '\t' + std::to_string(entry.Match.Slant) + '\t'
                + entry.FileState + '\n';
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written || std::rename(aside.c_str(), fFile.c_str()) != 0)
        std::remove(aside.c_str());
}

} // namespace vorlin::gfx
