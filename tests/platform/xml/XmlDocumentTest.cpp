/*
 * Feeds short documents to Document::Parse as string literals and checks what comes back: child
 * nodes, attribute values, element text and, for bad input, the details carried by the error. A
 * typical test goes through Root() to a named child and reads its Text(). The HostileTest cases
 * share a marker file on disk and check that entity and DTD handling neither reads it nor expands
 * without limit.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace vorlin::xml {
namespace {

// Flattens the direct children into strings, an element by its name and other nodes by their kind,
// so one vector comparison checks number, order and kind together. Grandchildren are not visited.
std::vector<std::string> Kinds(const Node& n)
{
    std::vector<std::string> out;
    for (const Node& c : n.ChildNodes())
        out.push_back(c.IsElement() ? c.Name() : c.KindName());
    return out;
}

TEST(XmlDocument, ChildNodesLeaveOutWhiteSpaceBetweenElementsOnly)
{
    Document d = Document::Parse("<list>\r\n  <rec/>\n\t<item a='1'/><!-- note -->text<?pi x?>\n</list>");
    EXPECT_EQ(Kinds(d.Root()), (std::vector<std::string>{"rec", "item", "comment", "text", "processing instruction"}));
    EXPECT_EQ(d.Root().Name(), "list");
}

TEST(XmlDocument, AttributesAndTextResolveReferences)
{
    // The amp reference inside the maker entity is resolved when maker is used, giving a plain
    // ampersand. Of the two character references, 1043 is decimal and 430 is hexadecimal, that is
    // 1072.
    Document d = Document::Parse("<!DOCTYPE r [<!ENTITY maker 'Orbitex &amp; Co'>]>"
                                 "<r id='4&apos;2' op=\"upd\"><reciever>&maker; &#1043;&#x430;&lt;</reciever>"
                                 "<code>a\r\nb\rc</code><e/><c2><![CDATA[<raw> & ]]></c2></r>");
    Node r = d.Root();
    EXPECT_EQ(r.Attribute("id"), "4'2");
    EXPECT_EQ(r.Attribute("op"), "upd");
    EXPECT_EQ(r.Attribute("missing"), std::nullopt);
    EXPECT_EQ(r.FirstChildElement("reciever")->Text(), "Orbitex & Co Га<");
    EXPECT_EQ(r.FirstChildElement("code")->Text(), "a\nb\nc"); // line ends normalised
    EXPECT_EQ(r.FirstChildElement("e")->Text(), "");
    EXPECT_EQ(r.FirstChildElement("c2")->Text(), "<raw> & ");
    EXPECT_FALSE(r.FirstChildElement("none").has_value());
}

TEST(XmlDocument, BlankTextOfALeafIsKeptAsWritten)
{
    Document d = Document::Parse("<r>\n  <reciever>   </reciever>\n  <code>\r\n\r\n</code><t>\t</t>"
                                 "<c> <![CDATA[x]]> </c>\n</r>");
    Node r = d.Root();
    EXPECT_EQ(r.FirstChildElement("reciever")->Text(), "   ");
    EXPECT_EQ(r.FirstChildElement("code")->Text(), "\n\n");
    EXPECT_EQ(r.FirstChildElement("t")->Text(), "\t");
    // Blank text beside a real value, and between elements, stays insignificant.
    EXPECT_EQ(r.FirstChildElement("c")->Text(), "x");
    EXPECT_EQ(r.ChildNodes().size(), 4u);
}

TEST(XmlDocument, TextOfMixedContentIsAnError)
{
    for (const char* doc : {"<r><code>a<b/>c</code></r>", "<r><code><b>x</b></code></r>",
                            "<r><code>a<!-- c --></code></r>", "<r><code>a<![CDATA[b]]></code></r>"}) {
        // Parsing stands outside the try block: these documents are well formed, and the error
        // must come from Text(). Even a comment or a CDATA section beside the text counts as a
        // second node.
        Document d = Document::Parse(doc);
        try {
            d.Root().FirstChildElement("code")->Text();
            ADD_FAILURE() << doc;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Element does not contain a single text node") << doc;
        }
    }
}

TEST(XmlDocument, NotWellFormedNamesReasonLineAndSource)
{
    struct Case {
        std::string doc;
        int line;
        std::string source;
    } const cases[] = {
        {"<update_list>\r\n<rec id='1' op='add'>\r\n<reciever>x</code>\r\n</rec>\r\n</update_list>\r\n", 3,
         "<reciever>x</code>"},
        {"", 1, ""},
        {"<a>\n<b attr=unquoted/>\n</a>", 2, "<b attr=unquoted/>"},
        {"<a>\n" + std::string(60, 'x') + "<\n</a>", 2, std::string(40, 'x')},
        {"<a></a><b/>", 1, "<a></a><b/>"},
    };
    for (const Case& c : cases) {
        try {
            Document::Parse(c.doc);
            ADD_FAILURE() << c.doc;
        } catch (const ParseError& e) {
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_EQ(e.Source(), c.source) << e.what();
            EXPECT_FALSE(e.Reason().empty());
            EXPECT_NE(std::string(e.what()).find("Line: " + std::to_string(c.line)), std::string::npos) << e.what();
        }
    }
}

TEST(XmlDocument, EncodingsDeclaredUndeclaredAndLegacy)
{
    // C3 opens a two-byte UTF-8 sequence but E0 cannot continue it, so these bytes are not valid
    // UTF-8. That sets the undeclared legacy document apart from the undeclared UTF-8 one.
    const std::string galaktika1251 = "\xC3\xE0\xEB\xE0\xEA\xF2\xE8\xEA\xE0"; // "Галактика" in windows-1251
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"UTF-8, undeclared", "<r>Галактика</r>"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<r>Галактика</r>"},
        {"windows-1251, declared", "<?xml version='1.0' encoding='windows-1251'?><r>" + galaktika1251 + "</r>"},
        {"windows-1251, undeclared (older installations)", "<r>" + galaktika1251 + "</r>"},
        {"KOI8-R, declared", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r>\xE7\xC1\xCC\xC1\xCB\xD4\xC9\xCB\xC1</r>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Document::Parse(c.bytes).Root().Text(), "Галактика") << c.what;
}

// Keeps a marker file in the temporary directory for the length of one test. The process id in its
// name stops test processes running side by side from sharing it.
class HostileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        secret = std::filesystem::temp_directory_path() / ("vorlin-secret-" + std::to_string(::getpid()));
        // The stream is a temporary, closed at the end of the statement, so the marker is on disk
        // before a document is parsed.
        std::ofstream(secret) << "SECRET-MARKER";
    }
    void TearDown() override { std::filesystem::remove(secret); }
    std::filesystem::path secret;
};

TEST_F(HostileTest, ExternalEntitiesAndDtdsAreNeverRead)
{
    const std::string url = "file://" + secret.string();
    // Covers a general entity by URL and by plain path, a parameter entity and a network source.
    // Each document must raise an Error, even the last, where nothing refers to the entity.
    const std::string docs[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM '" + url + "'>]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM '" + secret.string() + "'>]><r><code>&x;</code></r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM '" + url + "'> %p;]><r/>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM 'http://127.0.0.1:9/x'>]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM '" + url + "'>]><r/>", // declared, never used
    };
    for (const std::string& doc : docs) {
        try {
            Document d = Document::Parse(doc);
            ADD_FAILURE() << "parsed: " << doc;
        } catch (const Error& e) {
            // The search is case-sensitive: a message may name the path, which has "secret" in
            // lower case, but may not quote the file's content.
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
        }
    }
    // A DTD named outside is simply not fetched.
    Document d = Document::Parse("<!DOCTYPE r SYSTEM '" + url + "'><r>ok</r>");
    EXPECT_EQ(d.Root().Text(), "ok");
}

TEST_F(HostileTest, ExponentialEntityExpansionIsRefusedQuickly)
{
    // e0 is 30 characters and each further level repeats the one before ten times, so e1 stands
    // for 300 and e2 for 3000. The document itself stays under a thousand characters.
    std::string doc = "<!DOCTYPE r [<!ENTITY e0 'lollollollollollollollollollol'>";
    for (int i = 1; i <= 12; ++i) {
        doc += "<!ENTITY e" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            doc += "&e" + std::to_string(i - 1) + ";";
        doc += "'>";
    }
    doc += "]><r>&e12;</r>";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(Document::Parse(doc), ParseError);
    // Refused before expanding: 30 times 10^12 characters would never finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(XmlDocument, LoadNamesAMissingFile)
{
    try {
        Document::Load("/nonexistent/update.dbu");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/update.dbu"), std::string::npos) << e.what();
    }
}

TEST(XmlDocument, Utf8Validity)
{
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("Галактика €𝄞"));
    EXPECT_FALSE(IsValidUtf8("\xC3\xE0"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));         // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // a surrogate
    EXPECT_FALSE(IsValidUtf8("abc\xE2\x82"));      // cut short
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // past U+10FFFF
}

} // namespace
} // namespace vorlin::xml
