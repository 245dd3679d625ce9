/*
 * Turns journal rows into the XML text of an update document, puts that text on disk, and offers
 * two small readers for the records of such a document. The fields of a row are checked before its
 * markup is built, and the whole text stands in memory before a file is created, so a value that
 * cannot be carried raises with the disk untouched. The writer fills a temporary file, flushes and
 * closes it, and only then renames it over the target. Row and record indexes count from 0 in the
 * code and from 1 in the messages.
 */
#include "app/UpdateFile.h"
#include "platform/i18n/Translate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlin::app {

namespace {

// Characters XML 1.0 can carry: tab, line breaks and everything from the
// blank up, in valid UTF-8, except the two non-characters U+FFFE and U+FFFF.
// what is the field's name, in the catalogue's source language.
void CheckCarriable(const std::string& value, const char* what, size_t row)
{
    using i18n::Format, i18n::Tr;
    const unsigned long line = row + 1;
    const std::string field = Tr(what);
    if (!xml::IsValidUtf8(value))
        throw std::runtime_error(Format(
            Tr("Journal row %lu: the %s is not valid UTF-8 text; an update file cannot carry it."), line, field));
    for (size_t i = 0; i < value.size(); ++i) {
        // Plain char may be signed: without the conversion a byte such as 0xD0 would be negative
        // and pass for a control character.
        auto c = uint8_t(value[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            throw std::runtime_error(
                Format(Tr("Journal row %lu: the %s holds the control character %d; an update file cannot carry it."),
                       line, field, int(c)));
        // U+FFFE is EF BF BE and U+FFFF is EF BF BF. Both are well-formed UTF-8, so the validity
        // check above lets them through.
        if (c == 0xEF && i + 2 < value.size() && uint8_t(value[i + 1]) == 0xBF
            && (uint8_t(value[i + 2]) == 0xBE || uint8_t(value[i + 2]) == 0xBF))
            throw std::runtime_error(Format(
                Tr("Journal row %lu: the %s holds a non-character; an update file cannot carry it."), line, field));
    }
}

// Character data: markup escaped, every line break written as CR LF.
std::string TextValue(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // A CR takes a following LF with it, so "a\r\nb", "a\rb" and "a\nb" all give "a\r\nb";
        // without the skip the first would get two line breaks.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r':
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            out += "\r\n";
            break;
        case '\n': out += "\r\n"; break;
        default: out += c;
        }
    }
    return out;
}

// A value between apostrophes; white space other than the blank as
// references, since attribute values are normalised when read.
std::string AttributeValue(const std::string& s)
{
    // One pass over the input, so the ampersands the escapes bring in are not escaped again:
    // "a'b&" gives "a&apos;b&amp;". Double quotes may stay, because UpdateFileText encloses the
    // values in apostrophes.
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string UpdateFileText(const std::vector<JournalRow>& rows)
{
    // With no rows the result is still a complete document, a root element without records.
    std::string text = "<update_list>\r\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const JournalRow& r = rows[i];
        CheckCarriable(r.Id, "ID", i);
        CheckCarriable(r.Operation, i18n::TrNoop("operation"), i);
        CheckCarriable(r.Name, i18n::TrNoop("name"), i);
        CheckCarriable(r.Code, i18n::TrNoop("code"), i);
        text += "<rec id='" + AttributeValue(r.Id) + "' op='" + AttributeValue(r.Operation) + "'>\r\n";
        // RunRecords asks for this element by the same spelling. A change on one side only would
        // raise nothing: ElementText would answer with an empty name.
        text += "<reciever>" + TextValue(r.Name) + "</reciever>\r\n";
        text += "<code>" + TextValue(r.Code) + "</code>\r\n";
        text += "</rec>\r\n";
    }
    text += "</update_list>\r\n";
    return text;
}

void WriteUpdateFile(const std::filesystem::path& file, const std::vector<JournalRow>& rows)
{
    const std::string text = UpdateFileText(rows);
    // Raises on every call, so no code after it runs on a failed step.
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(i18n::Format(i18n::Tr("Cannot write '%s': %s."), file.string(), why));
    };
    // Beside the file, hidden, with a unique ending.
    std::string hidden(".");
    hidden += file.filename().string();
    hidden += ".XXXXXX";
    // The same folder means the same file system, which rename needs. A target "out/list.xml"
    // gives "out/.list.xml.XXXXXX".
    std::string temporary = (file.parent_path() / hidden).string();
    // mkstemp puts the unique letters into this very string, so the later unlink and rename find
    // the real name in it.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(std::strerror(errno));
    size_t written = 0;
    // write may take only a part of the text; each turn goes on after the bytes already taken.
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Kept at once, since close and unlink may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            fail(why);
        }
        written += size_t(n);
    }
    // The new file is readable like any other the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // The data has to be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        fail(why);
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        fail(why);
    }
}

std::string RequiredAttribute(const xml::Node& record, const char* name, size_t index)
{
    // An attribute that is present but empty is returned as it is; only a missing one raises.
    if (std::optional<std::string> value = record.Attribute(name))
        return *value;
    using i18n::Format, i18n::Tr;
    const unsigned long which = index + 1;
    if (record.IsElement())
        throw std::runtime_error(Format(
            Tr("Could not convert the %s attribute of record %lu to text: the record has no %s attribute."), name,
            which, name));
    throw std::runtime_error(
        Format(Tr("Could not convert the %s attribute of record %lu to text: the record is a %s, not an element."),
               name, which, record.KindName()));
}

// A missing element and an empty one look the same to the caller, so a record without a code is
// applied with an empty code.
std::string ElementText(const xml::Node& record, const char* name)
{
    std::optional<xml::Node> element = record.FirstChildElement(name);
    return element ? element->Text() : std::string();
}

} // namespace vorlin::app
