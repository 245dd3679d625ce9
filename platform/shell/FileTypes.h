// What a file is, by its name, as the shared MIME database has it, and the
// kind of picture an item of the file browser is shown with.
#pragma once

#include "platform/shell/FolderModel.h"

namespace vorlin::shell {

// "text/plain" for "notes.txt"; "application/octet-stream" when the
// database knows nothing of the name.
std::string MimeTypeOf(const std::string& name);

enum class IconKind { Desktop, Computer, Drive, Home, Folder, File, Text, Image, Audio, Video, Archive, Program,
                      Document, Database, Update };
inline constexpr int kIconKindCount = int(IconKind::Update) + 1;

// Places by their place, folders as folders, files by their MIME type
// (looked up once per extension); update files and receiver bases have
// pictures of their own.
IconKind IconKindOf(const FolderItem& item);

} // namespace vorlin::shell
