/*
 * Runs the HTTP client against a local nginx server that the whole suite shares. Since the server
 * outlives the single test, each test first hands it the document it needs, then fetches that and
 * compares body, status, sizes or validators. Get yields just the body and throws HttpError when
 * it fails, while Fetch yields a Response, so a 304 comes back as an ordinary answer.
 */
#include "platform/net/Http.h"
#include "tests/support/NginxServer.h"

namespace vorlin::net {
namespace {

constexpr const char* kPath = "/future/vl_update/update.php?last_update=0";

class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new testing::NginxServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    static testing::NginxServer* server;
};
testing::NginxServer* HttpTest::server = nullptr;

TEST_F(HttpTest, AnswersTheEndpointWhateverTheQuery)
{
    server->Serve("<update_list/>\r\n");
    EXPECT_EQ(Get(server->BaseUrl() + kPath), "<update_list/>\r\n");
    EXPECT_EQ(Get(server->BaseUrl() + "/future/vl_update/update.php?last_update=20261213"), "<update_list/>\r\n");
}

TEST_F(HttpTest, ALargeBodyArrivesWholeZeroBytesIncluded)
{
    std::string body;
    // The size is checked before each append, so the body ends at 5242880 bytes (5 << 20) or less
    // than one record beyond. The zero byte in each record would cut the text short if a step took
    // it for a C string.
    for (int i = 0; body.size() < (5u << 20); ++i)
        body += "<rec id='" + std::to_string(i) + "' op='add'>" + std::string(1, '\0') + "</rec>\r\n";
    server->Serve(body);
    const std::string got = Get(server->BaseUrl() + kPath);
    EXPECT_EQ(got.size(), body.size());
    // Not EXPECT_EQ, which would print both five-megabyte strings on a mismatch.
    EXPECT_TRUE(got == body);
}

TEST_F(HttpTest, AnUnchangedDocumentIsASmall304AndAnswersComeCompressed)
{
    std::string document = "<update_list>";
    for (int i = 0; i < 500; ++i)
        document += "<rec id='0' op='add'><reciever>Receiver " + std::to_string(i) + "</reciever><code>c</code></rec>";
    document += "</update_list>";
    server->Serve(document);
    const Response first = Fetch(server->BaseUrl() + kPath);
    EXPECT_EQ(first.Status, 200);
    EXPECT_EQ(first.Body, document);
    // Received counts what came over the wire, while Body is already unpacked. The 500 nearly
    // equal records must shrink to less than a fifth.
    EXPECT_LT(first.Received * 5, document.size()) << "compressed on the wire: " << first.Received;
    // Fatal, because the conditional requests below would have no validator to send.
    ASSERT_FALSE(first.ETag.empty());
    ASSERT_FALSE(first.LastModified.empty());
    // Each validator alone, and both: unchanged, no body.
    const std::pair<std::string, std::string> validators[] = {
        {first.ETag, ""}, {"", first.LastModified}, {first.ETag, first.LastModified}};
    for (const auto& [tag, modified] : validators) {
        GetOptions options;
        options.IfNoneMatch = tag;
        options.IfModifiedSince = modified;
        const Response again = Fetch(server->BaseUrl() + kPath, options);
        EXPECT_EQ(again.Status, 304) << tag << " " << modified;
        EXPECT_TRUE(again.Body.empty());
        // A 304 still has headers, so a zero here means that Received counts body bytes alone.
        EXPECT_EQ(again.Received, 0u);
    }
    // A changed document comes whole, with new validators.
    server->Serve(document + "\r\n<!-- changed -->");
    GetOptions options;
    options.IfNoneMatch = first.ETag;
    const Response changed = Fetch(server->BaseUrl() + kPath, options);
    EXPECT_EQ(changed.Status, 200);
    EXPECT_NE(changed.ETag, first.ETag);
    EXPECT_EQ(changed.Body, document + "\r\n<!-- changed -->");
}

TEST_F(HttpTest, FailuresSayWhatWentWrong)
{
    // 4096 bytes break the limit of 1000 in one case and fit the 1 MiB of the others. That case
    // still reports status 200, because the answer had begun; where no HTTP answer came at all,
    // the status is 0.
    server->Serve(std::string(4096, 'x'));
    struct Case {
        const char* what;
        std::string url;
        size_t limit;
        HttpFailure failure;
        long status;
    } const cases[] = {
        {"error status", server->BaseUrl() + "/elsewhere", 1u << 20, HttpFailure::Status, 404},
        {"refused port", "http://127.0.0.1:" + std::to_string(testing::NginxServer::FreePort()) + kPath, 1u << 20,
         HttpFailure::Connect, 0},
        {"unknown host", "http://vorlin-update.invalid" + std::string(kPath), 1u << 20, HttpFailure::Connect, 0},
        {"over the limit", server->BaseUrl() + kPath, 1000, HttpFailure::TooLarge, 200},
        {"not http", "file:///etc/hostname", 1u << 20, HttpFailure::Connect, 0},
    };
    for (const Case& c : cases) {
        GetOptions options;
        options.MaxBytes = c.limit;
        try {
            Get(c.url, options);
            ADD_FAILURE() << c.what;
        } catch (const HttpError& e) {
            EXPECT_EQ(e.Failure(), c.failure) << c.what << ": " << e.what();
            EXPECT_EQ(e.Status(), c.status) << c.what;
        }
    }
    // The path that worked above now gives 404 as well.
    server->ServeNothing();
    try {
        Get(server->BaseUrl() + kPath);
        ADD_FAILURE() << "no document";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.Status(), 404);
    }
}

} // namespace
} // namespace vorlin::net
