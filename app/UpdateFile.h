// Update files: the text written from the change journal, and the reading
// of an update document's records.
#pragma once

#include "platform/xml/XmlDocument.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vorlin::app {

// One row of the change journal: what the writer puts into one record.
struct JournalRow {
    std::string Id;
    std::string Name;
    std::string Code;
    std::string Operation; // "add", "del" or "upd"
};

// The file's text: a line per tag, each ended by CR LF, values escaped, a
// code's own line breaks written as CR LF. Raises when a value holds what
// XML 1.0 cannot carry (broken UTF-8, control characters).
std::string UpdateFileText(const std::vector<JournalRow>& rows);
// Writes the text beside the file and then puts it in its place, so that a
// failed write leaves an existing file as it was.
void WriteUpdateFile(const std::filesystem::path& file, const std::vector<JournalRow>& rows);

// Reading a record (an element of the root, in document order). Raises a
// conversion error naming the attribute and the record (counted from 1)
// when the attribute is missing or the record is no element.
std::string RequiredAttribute(const xml::Node& record, const char* name, size_t index);
// The text of the first child element of that name; empty when there is none.
std::string ElementText(const xml::Node& record, const char* name);

} // namespace vorlin::app
