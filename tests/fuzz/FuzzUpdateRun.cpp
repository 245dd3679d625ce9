// An update document run against a throwaway receiver base in memory, as
// "vorlinctl apply" runs it, then the names searched as the window does.
#include "app/ReceiverBase.h"
#include "app/Updates.h"

#include <fstream>
#include <sstream>

namespace {

const std::string& Schema()
{
    static const std::string text = [] {
        std::ifstream in(VORLIN_SCHEMA);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorlin;
    xml::Document document;
    try {
        document = xml::Document::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const xml::Error&) {
        return 0;
    }
    db::Connection base;
    base.Open(":memory:", db::OpenMode::Create);
    base.Execute(Schema());
    app::PrepareReceiverBase(base);
    db::Query query(&base);
    try {
        app::RunRecords(document, query, [](const std::string&) { return true; });
    } catch (const std::exception&) {
    }
    app::RefreshNameKeys(base);
    for (const char* typed : {"", "a", "%", "Г"}) {
        const app::Statement s = app::SearchStatement(typed);
        query.SetSql(s.Sql);
        app::SetParams(query, s);
        for (query.Open(); !query.Eof(); query.Next())
            (void)query.FieldText(1);
    }
    return 0;
}
