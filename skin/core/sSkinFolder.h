// Loading a skin folder ("Options.dat" and the files it names) and the
// manager's common sections into the runtime records. The loaders run in
// the order masks, patterns, sections; each clears what it fills first.
#pragma once

#include "skin/core/sSkinData.h"
#include "skin/core/sStrUtils.h"

#include <filesystem>

namespace vorlin::skin {

// A file named in a skin: relative names (no ":") lie in the folder; "\" is
// a separator too, and a name that differs only in letter case is found, as
// skins come from systems whose file names ignore case. Empty when missing.
std::filesystem::path ResolveSkinFile(const std::string& folder, const std::string& name);

// Options.dat as sections; raises when the file cannot be read.
IniSections ReadOptions(const std::filesystem::path& file);

// The master bitmap and the masks of the folder. Malformed numbers in the
// mask forms raise ConvertError; missing files are skipped.
void LoadFolderMasks(TsSkinRecords& records, const IniSections& options, const std::string& folder,
                     const TsSkinManager* manager);
void LoadFolderPatterns(TsSkinRecords& records, const IniSections& options, const std::string& folder);
// The global values, then one record per INI section with inherited values.
void LoadFolderSections(TsSkinRecords& records, const IniSections& options);

// The manager's common sections, read after the skin itself.
void LoadCommonMasks(TsSkinRecords& records, const IniSections& common, const std::string& folder,
                     const TsSkinManager* manager);
void LoadCommonPatterns(TsSkinRecords& records, const IniSections& common, const std::string& folder);
void LoadCommonSections(TsSkinRecords& records, const IniSections& common);

} // namespace vorlin::skin
