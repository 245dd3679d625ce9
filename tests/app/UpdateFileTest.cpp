/*
 * Checks how a journal becomes an update file and how the address for fetching updates is built.
 * UpdateFileText turns rows into exact XML text or throws, and WriteUpdateFile puts that text in
 * place of a file; the readers RequiredAttribute and ElementText must then give back the same
 * fields. The file tests work in a folder of their own, made new for each test. UpdateEndpoint
 * depends on an environment variable, which its test sets and finally unsets.
 */
#include "app/UpdateFile.h"
#include "app/Updates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace vorlin::app {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p)
{
    // Binary mode keeps each \r\n as it is, so line ends are compared too.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UpdateFileWriter, WritesTheExactLines)
{
    // The row fields are id, name, code and operation, in that order. In element text the
    // ampersand and angle brackets are escaped and quotes stay; in an attribute, which is written
    // in single quotes, the apostrophe is escaped as well. A lone \n in a code and a \r\n both
    // come out as \r\n.
    struct Case {
        const char* what;
        std::vector<JournalRow> rows;
        std::string text;
    } const cases[] = {
        {"one add",
         {{"0", "Orbitex HD-100", "Menu: 0000", "add"}},
         "<update_list>\r\n<rec id='0' op='add'>\r\n<reciever>Orbitex HD-100</reciever>\r\n<code>Menu: 0000</code>\r\n"
         "</rec>\r\n</update_list>\r\n"},
        {"empty journal", {}, "<update_list>\r\n</update_list>\r\n"},
        {"escaping",
         {{"7", "A&B <Sat> \"x\" 'y'", "]]> & <", "upd"}},
         "<update_list>\r\n<rec id='7' op='upd'>\r\n<reciever>A&amp;B &lt;Sat&gt; \"x\" 'y'</reciever>\r\n"
         "<code>]]&gt; &amp; &lt;</code>\r\n</rec>\r\n</update_list>\r\n"},
        {"apostrophe in an attribute",
         {{"1'2", "n", "", "del"}},
         "<update_list>\r\n<rec id='1&apos;2' op='del'>\r\n<reciever>n</reciever>\r\n<code></code>\r\n</rec>\r\n"
         "</update_list>\r\n"},
        {"three-line code, any line breaks",
         {{"0", "Галактика", "Меню: 1\nСброс: 2\r\nПароль: 3", "add"}},
         "<update_list>\r\n<rec id='0' op='add'>\r\n<reciever>Галактика</reciever>\r\n"
         "<code>Меню: 1\r\nСброс: 2\r\nПароль: 3</code>\r\n</rec>\r\n</update_list>\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateFileText(c.rows), c.text) << c.what;
}

TEST(UpdateFileWriter, RefusesWhatXmlCannotCarry)
{
    // A control character, bytes that are not UTF-8 (C3 needs a following byte from 80 to BF, and
    // E0 is not), and U+FFFE, which is valid UTF-8 but no XML character.
    for (const std::string& bad : {std::string("a\x01b"), std::string("\xC3\xE0"), std::string("x\xEF\xBF\xBEy")})
        EXPECT_THROW(UpdateFileText({{"0", bad, "", "add"}}), std::runtime_error);
}

class UpdateFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vorlin-update-" + std::to_string(::getpid()));
        // A process that had the same id earlier may have left a folder behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The mode is set back first, because a test may stop while the folder is read-only, and its
    // files could not be removed then.
    void TearDown() override
    {
        ::chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(UpdateFileTest, WhatIsWrittenReadsBackUnchanged)
{
    // Line breaks here are plain \n on purpose: the file holds \r\n, and an XML parser turns that
    // back into \n, so a \r\n in a row would not come back the same.
    const std::vector<JournalRow> rows = {
        {"0", "Орбита ЦТВ-200 & <Co>", "Заводской пароль: 0000\nСброс: 8888", "add"},
        {"12", "Zebra 'Twin'", "", "del"},
        {"3", "  spaced  name  ", "tab\there\n\nblank line above", "upd"},
        {"4", "   ", "\n\n", "upd"}, // blank fields are values too
        {"5", " ", " \t ", "add"},
    };
    const fs::path file = folder / "changes.dbu";
    WriteUpdateFile(file, rows);
    xml::Document d = xml::Document::Load(file);
    std::vector<xml::Node> records = d.Root().ChildNodes();
    // One child per row: the line breaks between records must not show up as nodes, while the
    // blank text inside a field must be kept.
    ASSERT_EQ(records.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(RequiredAttribute(records[i], "id", i), rows[i].Id);
        EXPECT_EQ(RequiredAttribute(records[i], "op", i), rows[i].Operation);
        EXPECT_EQ(ElementText(records[i], "reciever"), rows[i].Name);
        EXPECT_EQ(ElementText(records[i], "code"), rows[i].Code);
    }
}

TEST_F(UpdateFileTest, ReplacesAFileOnlyOnceTheNewOneIsWritten)
{
    const fs::path file = folder / "changes.dbu";
    std::ofstream(file) << "old";
    // A journal that cannot be written leaves the old file as it was.
    EXPECT_THROW(WriteUpdateFile(file, {{"0", "bad\x02", "", "add"}}), std::runtime_error);
    EXPECT_EQ(ReadAll(file), "old");
    WriteUpdateFile(file, {});
    EXPECT_EQ(ReadAll(file), "<update_list>\r\n</update_list>\r\n");
    // A folder that cannot be written to: an error naming the file, the old file kept.
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0500);
        // Not run as root, whom the folder's mode would not stop. The old file itself could still
        // be overwritten in a 0500 folder, so the expected error shows that the new text first
        // goes to another file there.
        EXPECT_THROW(WriteUpdateFile(file, {{"0", "n", "c", "add"}}), std::runtime_error);
        EXPECT_EQ(ReadAll(file), "<update_list>\r\n</update_list>\r\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1); // no leftovers
}

TEST(UpdateEndpoint, HostFromTheEnvironmentWithHttpsByDefault)
{
    // A bare host gets https, a given scheme and port are kept, and a slash at the end does not
    // become a double one.
    struct Case {
        const char* host;
        const char* url;
    } const cases[] = {
        {"updates.example.org", "https://updates.example.org/future/vl_update/update.php?last_update=0"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/future/vl_update/update.php?last_update=0"},
        {"https://example.org:8443", "https://example.org:8443/future/vl_update/update.php?last_update=0"},
    };
    for (const Case& c : cases) {
        ::setenv("VORLIN_UPDATE_HOST", c.host, 1);
        // Each case expects another URL within one process, so the variable has to be read on
        // every call, not once.
        EXPECT_EQ(UpdateEndpoint(), c.url);
    }
    ::unsetenv("VORLIN_UPDATE_HOST");
    EXPECT_EQ(UpdateEndpoint(), "https://localhost/future/vl_update/update.php?last_update=0");
}

} // namespace
} // namespace vorlin::app
