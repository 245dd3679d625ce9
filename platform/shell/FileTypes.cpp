/*
 * Chooses the picture for an item of the file browser and looks up MIME types through GIO.
 * IconKindOf settles places, folders and a few extensions by itself; for the rest it asks
 * MimeTypeOf about a made-up name with the same extension, has KindOfMime sort the answer, and
 * keeps the result for the life of the process. No file is opened: the name decides. Without GIO
 * the type is application/octet-stream, which gets the plain File picture.
 */
#include "platform/shell/FileTypes.h"

#include "platform/lib/SharedLibrary.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace vorlin::shell {

namespace {

bool Starts(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

IconKind KindOfMime(const std::string& mime)
{
    if (Starts(mime, "text/"))
        return IconKind::Text;
    if (Starts(mime, "image/"))
        return IconKind::Image;
    if (Starts(mime, "audio/"))
        return IconKind::Audio;
    if (Starts(mime, "video/"))
        return IconKind::Video;
    static const char* const archives[] = {"application/zip", "application/x-tar", "application/gzip",
                                           "application/x-compressed-tar", "application/x-7z-compressed",
                                           "application/vnd.rar", "application/x-rar", "application/x-xz",
                                           "application/x-bzip", "application/x-xz-compressed-tar",
                                           "application/zstd", "application/vnd.debian.binary-package"};
    // Matched as prefixes, so application/x-bzip also takes in application/x-bzip2.
    for (const char* archive : archives)
        if (Starts(mime, archive))
            return IconKind::Archive;
    static const char* const programs[] = {"application/x-executable", "application/x-sharedlib",
                                           "application/x-shellscript", "application/x-desktop",
                                           "application/x-msdownload", "application/vnd.microsoft.portable-executable"};
    for (const char* program : programs)
        if (mime == program)
            return IconKind::Program;
    if (mime == "application/pdf" || Starts(mime, "application/vnd.oasis.opendocument") || mime == "application/msword"
        || Starts(mime, "application/vnd.openxmlformats") || Starts(mime, "application/vnd.ms-") || mime == "application/rtf")
        return IconKind::Document;
    if (mime == "application/vnd.sqlite3" || mime == "application/x-sqlite3" || mime == "application/x-msaccess")
        return IconKind::Database;
    if (Starts(mime, "application/json") || Starts(mime, "application/xml") || Starts(mime, "application/x-yaml"))
        return IconKind::Text;
    return IconKind::File;
}

std::string LowerExtension(const std::string& name)
{
    // The last dot counts: "Photo.JPG" gives ".jpg" and "a.tar.gz" gives ".gz". A name whose only
    // dot comes first, such as ".bashrc", has no extension.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// GIO is opened when the first file type is asked for: loading it with its
// dependencies at start costs the program a noticeable part of its start-up,
// and only the file browser needs it.
struct Gio {
    // decltype only names the function types, so these lines do not make the program link against
    // GIO.
    decltype(&g_content_type_guess) Guess = nullptr;
    decltype(&g_content_type_get_mime_type) MimeType = nullptr;
    decltype(&g_free) Free = nullptr;
};

const Gio& LoadedGio()
{
    static const Gio none;
    std::string why;
    const Gio* gio = lib::LoadOnce<Gio>({"libgio-2.0.so.0"}, [](lib::SharedLibrary& library, Gio& g) {
        return library.ResolveAll("g_content_type_guess", g.Guess, "g_content_type_get_mime_type", g.MimeType,
                                  "g_free", g.Free);
    }, &why);
    // The static initialiser runs once, so a missing GIO is reported a single time, however many
    // files are asked about.
    [[maybe_unused]] static const bool told =
        gio || std::fprintf(stderr, "File types are not known: GIO could not be loaded (%s)\n", why.c_str()) != 0;
    return gio ? *gio : none;
}

} // namespace

std::string MimeTypeOf(const std::string& name)
{
    std::string mime = "application/octet-stream";
    const Gio& gio = LoadedGio();
    // One pointer is enough to test: LoadedGio returns either a table with all three resolved or
    // one with all three null.
    if (!gio.Guess)
        return mime;
    gboolean uncertain = false;
    // No content is passed, only the name. This string and the one from MimeType both belong to
    // the caller, so each is freed.
    gchar* type = gio.Guess(name.c_str(), nullptr, 0, &uncertain);
    if (type) {
        if (gchar* asMime = gio.MimeType(type)) {
            mime = asMime;
            gio.Free(asMime);
        }
        gio.Free(type);
    }
    return mime;
}

IconKind IconKindOf(const FolderItem& item)
{
    // A place keeps its own picture even when it is also a folder, so this comes before the Folder
    // test.
    switch (item.Where) {
    case Place::Desktop: return IconKind::Desktop;
    case Place::Computer: return IconKind::Computer;
    case Place::Drive: return IconKind::Drive;
    case Place::Home: return IconKind::Home;
    case Place::DesktopFolder: return IconKind::Desktop;
    case Place::None: break;
    }
    if (item.Folder)
        return IconKind::Folder;
    const std::string extension = LowerExtension(item.Name);
    if (extension == ".dbu")
        return IconKind::Update;
    // Settled before the lookup, where a type beginning with application/vnd.ms- would make it a
    // Document.
    if (extension == ".mdb")
        return IconKind::Database;
    if (extension.empty())
        return IconKind::File;
    // The database is asked once per extension; a folder of thousands of
    // files has a handful of them.
    static std::mutex lock;
    static std::unordered_map<std::string, IconKind> known;
    const std::lock_guard hold(lock);
    auto found = known.find(extension);
    // The extension ".pdf" is asked about as "x.pdf". The lock stays held during the lookup, so
    // two threads do not both ask for one extension.
    if (found == known.end())
        found = known.emplace(extension, KindOfMime(MimeTypeOf("x" + extension))).first;
    return found->second;
}

} // namespace vorlin::shell
