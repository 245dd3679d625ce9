/*
 * Parses XML bytes with libxml2 into a Document that owns the resulting tree, and hands out Node
 * values that point into the tree without owning any of it. Parse picks an encoding, reads the
 * bytes, turns the first reported error into a ParseError carrying the text of the offending line,
 * and then checks the entities the document declares. Calls into libxml2 go through the function
 * table returned by Xml(), which must have loaded the library before anything else can run.
 * Assigning over a Document frees its old tree just as destroying it does, so Nodes taken from it
 * are dead from then on.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/i18n/Translate.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "platform/lib/SharedLibrary.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace vorlin::xml {

namespace {

constexpr size_t kSourceChars = 40;

// libxml2 uses null for an absent string; it becomes an empty string here, so callers cannot tell
// the two apart.
std::string AsString(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

// Blank means the four white-space characters of XML. A null or empty string counts as blank too.
bool IsBlank(const xmlChar* s)
{
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    return true;
}

// Only plain text nodes can be dropped: a CDATA section holding nothing but spaces still counts.
bool Significant(xmlNode* n)
{
    return !(n->type == XML_TEXT_NODE && IsBlank(n->content));
}

// The first 40 characters of a line of the source, as the user should see them.
std::string SourceLine(std::string_view bytes, int line)
{
    size_t at = 0;
    for (int i = 1; i < line && at != std::string_view::npos; ++i) {
        at = bytes.find('\n', at);
        if (at != std::string_view::npos)
            ++at;
    }
    if (at == std::string_view::npos || at > bytes.size())
        return {};
    std::string_view rest = bytes.substr(at);
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    // Count characters, not bytes, when the line is UTF-8.
    size_t end = 0, chars = 0;
    while (end < rest.size() && chars < kSourceChars) {
        auto c = uint8_t(rest[end]);
        // The lead byte tells how long the character is, so a line of 50 two-byte letters stops at
        // end = 80, after 40 characters.
        end += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // A sequence cut short by the end of the line can push end past it, hence the clamp.
    return std::string(rest.substr(0, std::min(end, rest.size())));
}

std::string Trimmed(std::string s)
{
    // libxml2 ends its messages with a line break, which would leave a gap in the text ParseError
    // builds.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

struct FirstError {
    bool Seen = false;
    std::string Message;
    int Line = 0;
};

void Collect(void* data, xmlErrorPtr error)
{
    auto* first = static_cast<FirstError*>(data);
    // Warnings do not fail a document. Of the errors only the first is kept, since later ones are
    // often just its consequences.
    if (first->Seen || !error || error->level < XML_ERR_ERROR)
        return;
    first->Seen = true;
    first->Message = Trimmed(error->message ? error->message : "unknown error");
    first->Line = error->line;
}

// Nothing outside the document is ever read: no files, no network.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// Only internal entities are allowed; an external one is refused even
// when it is never used (it was never loaded either).
void CheckEntities(xmlDoc* doc)
{
    // Without a DOCTYPE there is no internal subset, and so nothing declared to check.
    if (!doc->intSubset)
        return;
    for (xmlNode* n = doc->intSubset->children; n; n = n->next)
        if (n->type == XML_ENTITY_DECL) {
            auto* e = reinterpret_cast<xmlEntity*>(n);
            // This is a list of what is allowed, so parameter and unparsed entities are refused
            // along with external general ones.
            if (e->etype != XML_INTERNAL_GENERAL_ENTITY && e->etype != XML_INTERNAL_PREDEFINED_ENTITY)
                throw ParseError("external entity \"" + AsString(e->name) + "\" is not allowed", n->line, {});
        }
}

// True means the bytes themselves announce their encoding, by a byte-order mark or in the XML
// declaration; Parse then leaves the choice to libxml2 and skips its fallback.
bool HasEncodingDeclaration(std::string_view bytes)
{
    if (bytes.size() >= 2 && ((uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF)
                              || (uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE)))
        return true; // UTF-16 with its byte-order mark
    if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB && uint8_t(bytes[2]) == 0xBF)
        return true;
    if (bytes.substr(0, 5) != "<?xml")
        return false;
    // If "?>" is missing, find returns npos and the whole input is searched.
    std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    return declaration.find("encoding") != std::string_view::npos;
}

// libxml2 is opened when the first document is read: update files are read
// now and then, and linking it (with ICU, which it pulls in) cost every
// start of the program about 5 ms.
struct LibXml {
    // decltype takes the pointer types from the libxml2 headers without referring to the functions
    // at link time, so a signature change shows up when compiling.
    decltype(&xmlInitParser) InitParser = nullptr;
    decltype(&xmlSetExternalEntityLoader) SetExternalEntityLoader = nullptr;
    decltype(&xmlNewParserCtxt) NewParserCtxt = nullptr;
    decltype(&xmlFreeParserCtxt) FreeParserCtxt = nullptr;
    decltype(&xmlSetStructuredErrorFunc) SetStructuredErrorFunc = nullptr;
    decltype(&xmlCtxtReadMemory) CtxtReadMemory = nullptr;
    decltype(&xmlFreeDoc) FreeDoc = nullptr;
    decltype(&xmlDocGetRootElement) DocGetRootElement = nullptr;
    decltype(&xmlHasProp) HasProp = nullptr;
    decltype(&xmlNodeListGetString) NodeListGetString = nullptr;
    xmlFreeFunc* Free = nullptr; // the library's variable, not a function
};

// The library, ready to parse; raises Error when it cannot be had. Nodes
// and documents exist only once a parse has loaded it.
const LibXml& Xml()
{
    const LibXml* loaded = lib::LoadOnce<LibXml>({"libxml2.so.2"}, [](lib::SharedLibrary& library, LibXml& x) {
        if (!library.ResolveAll("xmlInitParser", x.InitParser, "xmlSetExternalEntityLoader",
                                x.SetExternalEntityLoader, "xmlNewParserCtxt", x.NewParserCtxt, "xmlFreeParserCtxt",
                                x.FreeParserCtxt, "xmlSetStructuredErrorFunc", x.SetStructuredErrorFunc,
                                "xmlCtxtReadMemory", x.CtxtReadMemory, "xmlFreeDoc", x.FreeDoc,
                                "xmlDocGetRootElement", x.DocGetRootElement, "xmlHasProp", x.HasProp,
                                "xmlNodeListGetString", x.NodeListGetString, "xmlFree", x.Free))
            return false;
        x.InitParser();
        // The entity loader is a process-wide setting of libxml2. Setting it while loading puts it
        // in place before the first parse made through this table.
        x.SetExternalEntityLoader(RefuseExternal);
        return true;
    });
    if (!loaded)
        throw Error(i18n::Tr("XML files cannot be read: libxml2 could not be loaded."));
    return *loaded;
}

} // namespace

// The base class is initialised before the members, so the message is built while reason and
// source are still whole; only then are they moved from.
ParseError::ParseError(std::string reason, int line, std::string source)
    : Error(reason + "\n" + i18n::Format(i18n::Tr("Line: %d"), line) + "\n" + source), fReason(std::move(reason)), fLine(line),
      fSource(std::move(source))
{
}

// Decodes each sequence and checks its value as well as its shape. E2 82 AC gives cp = 0x2, then
// 0x82, then 0x20AC, which is accepted. Empty input is valid.
bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        auto c = uint8_t(s[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07;
        } else {
            // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only encode ASCII in two
            // bytes, and 0xF5 upwards would pass U+10FFFF.
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size())
                return false;
            auto d = uint8_t(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses values written longer than needed (E0 80 80 decodes to 0), values above the
        // Unicode range (F4 90 80 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

// --- Node ---

bool Node::IsElement() const { return fNode->type == XML_ELEMENT_NODE; }

std::string Node::Name() const { return AsString(fNode->name); }

std::string Node::KindName() const
{
    switch (fNode->type) {
    case XML_ELEMENT_NODE: return "element";
    case XML_TEXT_NODE: return "text";
    case XML_CDATA_SECTION_NODE: return "CDATA section";
    case XML_COMMENT_NODE: return "comment";
    case XML_PI_NODE: return "processing instruction";
    default: return "node";
    }
}

std::optional<std::string> Node::Attribute(std::string_view name) const
{
    if (!IsElement())
        return std::nullopt;
    // A string_view need not end in a zero byte, which libxml2 expects, so the name is copied.
    const std::string key(name);
    const LibXml& x = Xml();
    xmlAttr* attr = x.HasProp(fNode, reinterpret_cast<const xmlChar*>(key.c_str()));
    if (!attr)
        return std::nullopt;
    // An attribute written as a="" has no child nodes and yields an empty string, while a missing
    // one returned nullopt above. The string belongs to the caller and must go back through the
    // library's own free function.
    xmlChar* value = x.NodeListGetString(fNode->doc, attr->children, 1);
    std::string out = AsString(value);
    (*x.Free)(value);
    return out;
}

std::vector<Node> Node::ChildNodes() const
{
    std::vector<Node> out;
    for (xmlNode* n = fNode->children; n; n = n->next)
        if (Significant(n))
            out.emplace_back(n);
    return out;
}

std::optional<Node> Node::FirstChildElement(std::string_view name) const
{
    for (xmlNode* n = fNode->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && AsString(n->name) == name)
            return Node(n);
    return std::nullopt;
}

std::string Node::Text() const
{
    std::vector<Node> children = ChildNodes();
    if (children.empty()) {
        // Blank text is the element's value when it holds nothing else:
        // a name of spaces or a code of line breaks is kept as written.
        std::string blank;
        for (xmlNode* n = fNode->children; n; n = n->next)
            if (n->type == XML_TEXT_NODE)
                blank += AsString(n->content);
        return blank;
    }
    // "<a> x </a>" gives " x " untrimmed. A comment beside the text makes two children and raises
    // the error, as does a lone child element.
    xmlNode* only = children.front().fNode;
    if (children.size() > 1 || (only->type != XML_TEXT_NODE && only->type != XML_CDATA_SECTION_NODE))
        throw Error("Element does not contain a single text node");
    return AsString(only->content);
}

// --- Document ---

Document::Document() = default;
Document::~Document()
{
    // A non-null fDoc means a parse has already loaded the library, so Xml() has no reason to
    // load, or to throw, in this destructor.
    if (fDoc)
        Xml().FreeDoc(fDoc);
}
Document::Document(Document&& other) noexcept : fDoc(other.fDoc) { other.fDoc = nullptr; }
Document& Document::operator=(Document&& other) noexcept
{
    if (this != &other) {
        if (fDoc)
            Xml().FreeDoc(fDoc);
        fDoc = other.fDoc;
        other.fDoc = nullptr;
    }
    return *this;
}

Document Document::Parse(std::string_view bytes)
{
    const LibXml& x = Xml();
    const char* encoding = nullptr;
    // Bytes that announce no encoding and are valid UTF-8, plain ASCII included, leave encoding
    // null, which libxml2 reads as UTF-8.
    if (!HasEncodingDeclaration(bytes) && !IsValidUtf8(bytes))
        encoding = "windows-1251"; // how older installations wrote their files
    xmlParserCtxtPtr ctxt = x.NewParserCtxt();
    if (!ctxt)
        throw Error("The XML parser could not start.");
    FirstError first;
    x.SetStructuredErrorFunc(&first, Collect);
    // Internal entities are expanded (within libxml2's amplification
    // limits); external ones never load; no DTD is fetched.
    const int options = XML_PARSE_NOENT | XML_PARSE_NONET;
    xmlDoc* doc = x.CtxtReadMemory(ctxt, bytes.data(), int(bytes.size()), nullptr, encoding, options);
    // Read before the context is freed. Errors that libxml2 can recover from, such as namespace
    // errors, leave wellFormed set, so first.Seen is needed to refuse those too.
    const bool wellFormed = ctxt->wellFormed && !first.Seen;
    // The handler holds a pointer to the local variable first and must be removed before this
    // function returns.
    x.SetStructuredErrorFunc(nullptr, nullptr);
    x.FreeParserCtxt(ctxt);
    if (!doc || !wellFormed) {
        if (doc)
            x.FreeDoc(doc);
        if (!first.Seen)
            first.Message = i18n::Tr("The document is not well-formed");
        const int line = first.Line > 0 ? first.Line : 1;
        throw ParseError(first.Message, line, SourceLine(bytes, line));
    }
    // From here on out owns the tree, so the throws below free it without further code.
    Document out(doc);
    try {
        CheckEntities(doc);
    } catch (ParseError& e) {
        throw ParseError(e.Reason(), e.Line(), SourceLine(bytes, e.Line()));
    }
    if (!x.DocGetRootElement(doc))
        throw ParseError(i18n::Tr("The document has no root element"), 1, SourceLine(bytes, 1));
    return out;
}

Document Document::Load(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as stored, which the encoding checks in Parse depend on.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error(i18n::Format(i18n::Tr("Cannot read '%s': %s."), file.string(), std::string(std::strerror(errno))));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Parse(bytes.str());
}

Node Document::Root() const
{
    // A default-constructed or moved-from Document has no tree and ends in the error below.
    xmlNode* root = fDoc ? Xml().DocGetRootElement(fDoc) : nullptr;
    if (!root)
        throw Error("The XML document is not active.");
    return Node(root);
}

} // namespace vorlin::xml
