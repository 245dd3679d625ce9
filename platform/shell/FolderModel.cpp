/*
 * Turns root names and paths into real folders, and lists, creates and renames what they hold. A
 * root value goes through ResolveRoot, which tries the fixed names first and a path second.
 * ListFolder walks one directory, fills each item through ReadFromDisk and drops what the type
 * bits or the mask refuse. Masks and sorting share one folding to upper-case code points, so both
 * treat letter case alike. No folder contents are kept between calls; each call asks the file
 * system again.
 */
#include "platform/shell/FolderModel.h"
#include "platform/i18n/Translate.h"

#include "platform/shell/DataFolders.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlin::shell {

namespace {

constexpr const char* kErrorSettingPath = "Error Setting Path";

// One code point of UTF-8 text from position i (advanced); bad bytes stand for themselves.
char32_t NextCodePoint(std::string_view s, size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80)
        return b;
    // The lead byte tells how many bytes follow and how many of its own bits count. For D0 B0,
    // extra is 1, the mask is 0x1F and c starts as 0x10; the next byte makes it 0x10 * 64 + 0x30 =
    // 0x430.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = b & (0x3F >> extra);
    // Stops at the end of the text or at the first byte that is no continuation, so a cut-off
    // sequence neither reads past the end nor swallows the next character.
    for (; extra > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --extra)
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}

// Upper case for Latin and Cyrillic letters, the names this program meets.
char32_t Upper(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 0x430 && c <= 0x44F) // а..я
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) // ѐ..џ
        return c - 0x50;
    // 0xF7 is the division sign in the middle of the Latin-1 letters and has no case. 0xFF is left
    // out because its capital is not 0x20 below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    return c;
}

// One element per code point, so that "?" in a mask stands for a whole letter and not for one byte
// of it.
std::u32string Folded(std::string_view s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();)
        out.push_back(Upper(NextCodePoint(s, i)));
    return out;
}

// Only piece may hold wildcards: a "?" in name is an ordinary character. The length test comes
// first and keeps name[at + k] in range.
bool SameAt(const std::u32string& name, size_t at, const std::u32string& piece)
{
    if (at + piece.size() > name.size())
        return false;
    for (size_t k = 0; k < piece.size(); ++k)
        if (piece[k] != U'?' && piece[k] != name[at + k])
            return false;
    return true;
}

// The earliest place at or after from where piece matches.
size_t Find(const std::u32string& name, size_t from, const std::u32string& piece)
{
    // The bound is written as a sum because name.size() - piece.size() would wrap round for a
    // piece longer than the name.
    for (size_t at = from; at + piece.size() <= name.size(); ++at)
        if (SameAt(name, at, piece))
            return at;
    return std::u32string::npos;
}

// user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents"
std::optional<fs::path> UserDirsEntry(const std::string& kind)
{
    // A missing file needs no test of its own: the first getline fails and the result is none.
    std::ifstream file(UserConfigFolder() / "user-dirs.dirs");
    const std::string key = "XDG_" + kind + "_DIR=";
    for (std::string line; std::getline(file, line);) {
        // The key must start the line, which also passes over commented lines.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // For "$HOME/Documents" the rest is "/Documents". relative_path drops its slash, since
        // joining an absolute path would replace the home folder instead of extending it.
        if (value.rfind("$HOME", 0) == 0)
            return HomeFolder() / fs::path(value.substr(5)).relative_path();
        // A relative value is not taken; the search goes on with the next line.
        if (fs::path(value).is_absolute())
            return fs::path(value);
    }
    return std::nullopt;
}

// Must keep the order of enum RootFolder: RootFolderNamed turns the index found here straight into
// the enum value, so "rfPersonal" at index 14 has to be member 14.
constexpr std::array<const char*, 23> kRootNames = {
    "rfDesktop", "rfMyComputer", "rfNetwork", "rfRecycleBin", "rfAppData", "rfCommonDesktopDirectory",
    "rfCommonPrograms", "rfCommonStartMenu", "rfCommonStartup", "rfControlPanel", "rfDesktopDirectory",
    "rfFavorites", "rfFonts", "rfInternet", "rfPersonal", "rfPrinters", "rfPrintHood", "rfPrograms", "rfRecent",
    "rfSendTo", "rfStartMenu", "rfStartup", "rfTemplates"};

} // namespace

fs::path UserFolder(const std::string& kind)
{
    // The user's own setting wins over the table below, and it is returned without a test that the
    // folder exists.
    if (std::optional<fs::path> configured = UserDirsEntry(kind))
        return *configured;
    static const std::array<std::pair<const char*, const char*>, 8> conventional = {{
        {"DESKTOP", "Desktop"}, {"DOCUMENTS", "Documents"}, {"DOWNLOAD", "Downloads"}, {"MUSIC", "Music"},
        {"PICTURES", "Pictures"}, {"PUBLICSHARE", "Public"}, {"TEMPLATES", "Templates"}, {"VIDEOS", "Videos"}}};
    for (const auto& [k, folder] : conventional)
        if (kind == k)
            return HomeFolder() / folder;
    // A kind that is neither configured nor in the table falls back to the home folder, so the
    // caller gets a path in every case.
    return HomeFolder();
}

std::optional<RootFolder> RootFolderNamed(std::string_view name)
{
    for (size_t i = 0; i < kRootNames.size(); ++i)
        if (name == kRootNames[i])
            return RootFolder(i);
    return std::nullopt;
}

std::optional<fs::path> RootFolderPath(RootFolder root)
{
    const fs::path data = UserDataFolder();
    switch (root) {
    case RootFolder::rfDesktop:
    // None means a place without a path and is no failure; a root that has no counterpart here
    // leaves the switch and throws.
    case RootFolder::rfMyComputer: return std::nullopt;
    case RootFolder::rfDesktopDirectory: return UserFolder("DESKTOP");
    case RootFolder::rfPersonal: return UserFolder("DOCUMENTS");
    case RootFolder::rfTemplates: return UserFolder("TEMPLATES");
    case RootFolder::rfAppData: return data;
    case RootFolder::rfFonts: return data / "fonts";
    case RootFolder::rfRecycleBin: return data / "Trash" / "files";
    case RootFolder::rfPrograms:
    case RootFolder::rfStartMenu: return data / "applications";
    case RootFolder::rfCommonPrograms:
    case RootFolder::rfCommonStartMenu: return fs::path("/usr/share/applications");
    case RootFolder::rfStartup: return UserConfigFolder() / "autostart";
    case RootFolder::rfCommonStartup: return fs::path("/etc/xdg/autostart");
    default: break;
    }
    // Control panel, printers, network and the like: nothing of the kind here.
    throw ShellError(kErrorSettingPath);
}

// The result for a path is absolute, has no trailing slash and was a directory when looked at. For
// a named root the path comes back unchecked, and it is empty for rfDesktop and rfMyComputer.
fs::path ResolveRoot(const std::string& value)
{
    // Names come before paths, so a folder called "rfFonts" in the working folder is reached only
    // as "./rfFonts".
    if (std::optional<RootFolder> root = RootFolderNamed(value)) {
        std::optional<fs::path> path = RootFolderPath(*root);
        return path ? *path : fs::path();
    }
    if (value.empty())
        throw ShellError(kErrorSettingPath);
    // For "~" alone the min gives substr(1), an empty rest; substr(2) on a text of one character
    // would throw std::out_of_range. "~/Music" leaves "Music".
    fs::path path = value == "~" || value.rfind("~/", 0) == 0 ? HomeFolder() / value.substr(std::min<size_t>(2, value.size()))
                                                              : fs::path(value);
    std::error_code error;
    path = fs::absolute(path, error).lexically_normal();
    // Normalising keeps a trailing slash as an empty last component. Dropping it makes "/tmp/" and
    // "/tmp" the same path; "/" has no relative part and stays.
    if (path.has_relative_path() && path.filename().empty())
        path = path.parent_path();
    if (error || !fs::is_directory(path, error))
        throw ShellError(kErrorSettingPath);
    return path;
}

// The text before the first star must open the name, the text after the last star must close it,
// and the pieces between must follow in order. "*.*" therefore needs a dot in the name and does
// not match "README".
bool MatchesMaskWord(std::string_view word, std::string_view name)
{
    const std::u32string w = Folded(word), n = Folded(name);
    const size_t firstStar = w.find(U'*');
    if (firstStar == std::u32string::npos)
        return w.size() == n.size() && SameAt(n, 0, w);
    const size_t lastStar = w.rfind(U'*');
    const std::u32string head = w.substr(0, firstStar), tail = w.substr(lastStar + 1);
    // Head and tail may not share characters: "a*a" does not match "a", as 1 + 1 > 1. The same
    // test, done first, keeps n.size() - tail.size() from wrapping.
    if (head.size() + tail.size() > n.size() || !SameAt(n, 0, head) || !SameAt(n, n.size() - tail.size(), tail))
        return false;
    // The pieces between the stars, in order, each at its earliest place.
    size_t at = head.size();
    // For "a*b*c" and "aXbYc", at is 1 and end is 4; "B" is found at 2, at moves to 3, and the
    // name matches. Taking the earliest place is enough, because it leaves the most room for later
    // pieces.
    const size_t end = n.size() - tail.size();
    for (size_t start = firstStar + 1; start <= lastStar;) {
        // Finds a star each time, since start is not beyond lastStar. Two stars side by side give
        // an empty piece, which is skipped.
        const size_t star = w.find(U'*', start);
        const std::u32string piece = w.substr(start, star - start);
        if (!piece.empty()) {
            const size_t found = Find(n, at, piece);
            if (found == std::u32string::npos || found + piece.size() > end)
                return false;
            at = found + piece.size();
        }
        start = star + 1;
    }
    return true;
}

// One matching word is enough. Blanks around ";" belong to the word.
bool MatchesMask(std::string_view mask, std::string_view name)
{
    bool anyWord = false;
    for (size_t start = 0; start <= mask.size();) {
        size_t end = mask.find(';', start);
        if (end == std::string_view::npos)
            end = mask.size();
        const std::string_view word = mask.substr(start, end - start);
        if (!word.empty()) {
            anyWord = true;
            if (MatchesMaskWord(word, name))
                return true;
        }
        start = end + 1;
    }
    // A mask of nothing but separators, such as ";", counts as empty and accepts the name.
    return !anyWord;
}

bool IsFolder(const fs::path& item, bool archivesAsFolders)
{
    std::string extension = item.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Decided by the name alone, before the disk is asked: without archives as folders, even a
    // directory named "a.zip" is no folder here.
    if (!archivesAsFolders && extension == ".zip")
        return false;
    std::error_code error;
    return fs::is_directory(item, error);
}

void ReadFromDisk(FolderItem& item)
{
    // One look at the entry gives kind, size and time (the entry's target
    // for a link, as the file manager shows it).
    struct stat info {};
    // When stat fails, as for a link whose target is gone, the item becomes a file of size 0
    // without a time. Old values are overwritten, so an item can be read again.
    const bool known = ::stat(item.Path.c_str(), &info) == 0;
    item.Folder = known && S_ISDIR(info.st_mode);
    item.Size = 0;
    item.Modified.reset();
    if (!item.Folder && known) {
        item.Size = uintmax_t(info.st_size);
        item.Modified = fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    }
}

std::string DisplayName(const FolderItem& item, ShowExtension show)
{
    if (show != ShowExtension::seHide || item.Folder)
        return item.Name;
    // Only the last extension goes: "a.tar.gz" shows as "a.tar". A name like ".profile" is all
    // stem and stays whole.
    const std::string stem = fs::path(item.Name).stem().string();
    return stem.empty() ? item.Name : stem;
}

std::vector<FolderItem> ListFolder(const fs::path& folder, uint32_t types, std::string_view mask, bool sorted)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        throw ShellError(i18n::Format(i18n::Tr("Cannot read the folder %s: %s"), folder.string(), error.message()));
    // Renaming changes the folder and not the item, so one test on the folder serves all its
    // items.
    const bool writable = ::access(folder.c_str(), W_OK) == 0;
    std::vector<FolderItem> items;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            throw ShellError(i18n::Format(i18n::Tr("Cannot read the folder %s: %s"), folder.string(), error.message()));
        FolderItem item;
        item.Path = it->path();
        item.Name = item.Path.filename().string();
        item.Hidden = !item.Name.empty() && item.Name.front() == '.';
        item.CanRename = writable;
        // Hidden names are dropped before ReadFromDisk, which saves a stat for each.
        if (item.Hidden && !(types & otHidden))
            continue;
        ReadFromDisk(item);
        // Needs Folder from ReadFromDisk above. A hidden item must pass both tests: otHidden alone
        // lists nothing, as its kind has to be asked for too.
        if (!(types & (item.Folder ? otFolders : otNonFolders)))
            continue;
        if (!item.Folder && !MatchesMask(mask, item.Name))
            continue;
        items.push_back(std::move(item));
    }
    if (!sorted)
        return items;
    // Each name is folded once, not once per comparison.
    std::vector<std::pair<std::u32string, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(Folded(items[i].Name), i);
    // Names that differ only in case have equal keys, and the plain name then decides, so "A"
    // comes before "a" on every run. The order goes by code point, not by the rules of a language.
    std::sort(keys.begin(), keys.end(), [&items](const auto& a, const auto& b) {
        const FolderItem &x = items[a.second], &y = items[b.second];
        if (x.Folder != y.Folder)
            return x.Folder;
        return a.first != b.first ? a.first < b.first : x.Name < y.Name;
    });
    std::vector<FolderItem> ordered;
    ordered.reserve(items.size());
    // Items are moved only now, because the comparison above reads them through their index.
    for (const auto& key : keys)
        ordered.push_back(std::move(items[key.second]));
    return ordered;
}

fs::path CreateNewFolder(const fs::path& folder)
{
    std::error_code error;
    const std::string base = i18n::Tr("New Folder");
    fs::path candidate = folder / base;
    // The first name tried has no number and the count starts at 2. If the test itself fails,
    // exists gives false, the loop ends and create_directory has the last word.
    for (int n = 2; fs::exists(candidate, error); ++n)
        candidate = folder / (base + "(" + std::to_string(n) + ")");
    // create_directory also gives false for a folder that is already there, so one made by another
    // program since the test is not returned as new.
    if (!fs::create_directory(candidate, error))
        throw ShellError(i18n::Format(i18n::Tr("Cannot create the folder %s: %s"), candidate.string(), error.message()));
    return candidate;
}

fs::path RenameItem(const fs::path& item, const std::string& newName)
{
    const fs::path target = item.parent_path() / newName;
    std::error_code error;
    // A name is one name: no separators, no climbing, nothing overwritten.
    if (newName.empty() || newName.find('/') != std::string::npos || newName == "." || newName == ".."
        || fs::exists(target, error))
        throw ShellError(i18n::Format(i18n::Tr("Rename to %s failed"), newName));
    // The exists test above is what protects other files: a POSIX rename replaces an existing file
    // without asking. It also refuses an item's own present name.
    fs::rename(item, target, error);
    if (error)
        throw ShellError(i18n::Format(i18n::Tr("Rename to %s failed"), newName));
    return target;
}

} // namespace vorlin::shell
