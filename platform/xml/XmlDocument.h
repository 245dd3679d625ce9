// XML documents on libxml2, read safely: no network, no external entities
// or DTDs loaded, entity expansion bounded. White-space-only text between
// elements is not a node; comments and other text are.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace vorlin::xml {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document that is not well-formed (or not allowed): the parser's reason,
// the line, and the first 40 characters of that line of the source.
class ParseError : public Error {
public:
    ParseError(std::string reason, int line, std::string source);
    const std::string& Reason() const { return fReason; }
    int Line() const { return fLine; }
    const std::string& Source() const { return fSource; }

private:
    std::string fReason;
    int fLine;
    std::string fSource;
};

// A node of a document; valid while its document lives.
class Node {
public:
    explicit Node(_xmlNode* node) : fNode(node) {}
    bool IsElement() const;
    std::string Name() const;
    // "element", "text", "comment", ... for messages.
    std::string KindName() const;
    std::optional<std::string> Attribute(std::string_view name) const;
    // Child nodes in document order, white-space-only text left out.
    std::vector<Node> ChildNodes() const;
    std::optional<Node> FirstChildElement(std::string_view name) const;
    // The text of an element whose content is empty, blank text only, or
    // one text or CDATA node (blank text beside it ignored); anything else
    // raises "Element does not contain a single text node".
    std::string Text() const;

private:
    _xmlNode* fNode;
};

class Document {
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    // Parses bytes: a declared encoding is honoured, an undeclared document
    // is UTF-8, and one that is not valid UTF-8 is read as windows-1251.
    static Document Parse(std::string_view bytes);
    static Document Load(const std::filesystem::path& file);

    bool Active() const { return fDoc != nullptr; }
    Node Root() const;

private:
    explicit Document(_xmlDoc* doc) : fDoc(doc) {}
    _xmlDoc* fDoc = nullptr;
};

bool IsValidUtf8(std::string_view bytes);

} // namespace vorlin::xml
