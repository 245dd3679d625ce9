#include "app/UpdateFile.h"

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
void CheckCarriable(const std::string& value, const char* what, size_t row)
{
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("Journal row " + std::to_string(row + 1) + ": the " + what + " " + why
                                 + "; an update file cannot carry it.");
    };
    if (!xml::IsValidUtf8(value))
        fail("is not valid UTF-8 text");
    for (size_t i = 0; i < value.size(); ++i) {
        auto c = uint8_t(value[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            fail("holds the control character " + std::to_string(c));
        if (c == 0xEF && i + 2 < value.size() && uint8_t(value[i + 1]) == 0xBF
            && (uint8_t(value[i + 2]) == 0xBE || uint8_t(value[i + 2]) == 0xBF))
            fail("holds a non-character");
    }
}

// Character data: markup escaped, every line break written as CR LF.
std::string TextValue(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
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
    std::string text = "<update_list>\r\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const JournalRow& r = rows[i];
        CheckCarriable(r.Id, "ID", i);
        CheckCarriable(r.Operation, "operation", i);
        CheckCarriable(r.Name, "name", i);
        CheckCarriable(r.Code, "code", i);
        text += "<rec id='" + AttributeValue(r.Id) + "' op='" + AttributeValue(r.Operation) + "'>\r\n";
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
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("Cannot write '" + file.string() + "': " + why + ".");
    };
    // Beside the file, hidden, with a unique ending.
    std::string hidden(".");
    hidden += file.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (file.parent_path() / hidden).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(std::strerror(errno));
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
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
    if (std::optional<std::string> value = record.Attribute(name))
        return *value;
    const std::string which = "record " + std::to_string(index + 1);
    throw std::runtime_error("Could not convert the " + std::string(name) + " attribute of " + which + " to text: "
                             + (record.IsElement() ? "the record has no " + std::string(name) + " attribute."
                                                   : "the record is a " + record.KindName() + ", not an element."));
}

std::string ElementText(const xml::Node& record, const char* name)
{
    std::optional<xml::Node> element = record.FirstChildElement(name);
    return element ? element->Text() : std::string();
}

} // namespace vorlin::app
