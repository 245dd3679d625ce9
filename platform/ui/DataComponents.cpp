/*
 * Reads database settings out of a connection string, runs SQL against the base it names, and
 * holds an XML document as a form component. A query borrows the db::Connection inside its
 * TDbConnection and binds to it only when opened or executed, through _Attach, so the connection
 * may be assigned at any time before that. A db::Error raised while opening or executing leaves
 * these components as the framework's own Exception with the same message. RegisterDataComponents
 * has to run before the three classes can be found by registration.
 */
#include "platform/ui/DataComponents.h"

#include <algorithm>

namespace vorlin::ui {

namespace {

std::string Trimmed(std::string_view s)
{
    // Both searches fail together on an empty or all-blank text, so testing b is enough, and the
    // test comes before e is used in arithmetic.
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// Works on copies so they can be lowered in place. Only A to Z are folded, so other bytes must
// match exactly, whatever the locale.
bool SameKey(std::string a, std::string b)
{
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    };
    lower(a);
    lower(b);
    return a == b;
}

} // namespace

// Walks the pairs from the left and returns the first match: in Mode=1;Data Source='a;b' the key
// "data source" matches the second name and gives a;b. A missing key and a key with an empty value
// both give an empty string.
std::string ConnectionStringValue(const std::string& s, const std::string& key)
{
    size_t at = 0;
    while (at < s.size()) {
        size_t eq = s.find('=', at);
        if (eq == std::string::npos)
            break;
        std::string name = Trimmed(std::string_view(s).substr(at, eq - at));
        size_t valueStart = s.find_first_not_of(" \t", eq + 1);
        std::string value;
        size_t end;
        if (valueStart != std::string::npos && (s[valueStart] == '"' || s[valueStart] == '\'')) {
            // A quoted value: the quote character doubled stands for itself.
            const char quote = s[valueStart];
            size_t i = valueStart + 1;
            for (; i < s.size(); ++i) {
                if (s[i] != quote) {
                    value += s[i];
                } else if (i + 1 < s.size() && s[i + 1] == quote) {
                    value += quote;
                    ++i;
                } else {
                    break;
                }
            }
            // The search starts at the closing quote, so semicolons inside the value are passed
            // over and text between the quote and the separator is ignored. Without a closing
            // quote i is the string's end, and this was the last pair.
            end = s.find(';', i);
        } else {
            end = s.find(';', eq + 1);
            value = Trimmed(std::string_view(s).substr(eq + 1, (end == std::string::npos ? s.size() : end) - eq - 1));
        }
        if (SameKey(name, key))
            return value;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return {};
}

std::string QuotedConnectionValue(const std::string& value)
{
    std::string quoted = "\"";
    for (char c : value)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// --- TDbConnection ---

const ClassInfo& TDbConnection::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TDbConnection>("TDbConnection", &TComponent::StaticClass())
            .Creatable()
            .String("ConnectionString", &TDbConnection::ConnectionString, &TDbConnection::SetConnectionString)
            .Bool("LoginPrompt", &TDbConnection::LoginPrompt, &TDbConnection::SetLoginPrompt, true)
            .Enum("Mode", &TDbConnection::Mode, &TDbConnection::SetMode,
                  {"cmUnknown", "cmRead", "cmWrite", "cmReadWrite", "cmShareDenyRead", "cmShareDenyWrite",
                   "cmShareExclusive", "cmShareDenyNone"},
                  TConnectMode::cmUnknown)
            .Build();
    return info;
}

void TDbConnection::SetConnectionString(const std::string& s)
{
    if (s == fConnectionString)
        return;
    // The open base belongs to the old string, so it is closed first; the new string takes effect
    // at the next Open.
    Close();
    fConnectionString = s;
}

void TDbConnection::Open()
{
    std::string path = ConnectionStringValue(fConnectionString, "Data Source");
    if (path.empty())
        throw Exception("The connection string names no data source.");
    try {
        fDatabase.Open(path, db::OpenMode::Existing);
    } catch (const db::Error& e) {
        throw Exception(e.what());
    }
}

void TDbConnection::Close() { fDatabase.Close(); }

// --- TDbQuery ---

TDbQuery::TDbQuery(TComponent* owner) : TComponent(owner), fSQL(std::make_unique<TStrings>())
{
    fSQL->OnChange = [this] { fQuery.SetSql(fSQL->Text()); };
}

const ClassInfo& TDbQuery::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TDbQuery>("TDbQuery", &TComponent::StaticClass())
                                      .Creatable()
                                      .Component("Connection", &TDbQuery::Connection, &TDbQuery::SetConnection)
                                      .Object("SQL", &TDbQuery::SQL)
                                      .Build();
    return info;
}

void TDbQuery::SetConnection(TDbConnection* c)
{
    if (c == fConnection)
        return;
    if (fConnection)
        fConnection->RemoveFreeNotification(this);
    // The rows come from the old connection, so they are dropped here; fQuery itself is pointed at
    // the new base later, in _Attach.
    fQuery.Close();
    fConnection = c;
    if (fConnection)
        fConnection->FreeNotification(this);
}

void TDbQuery::Notification(TComponent* component, Operation operation)
{
    TComponent::Notification(component, operation);
    // Both pointers are dropped, so a later Open stops at the check in _Attach instead of reaching
    // the removed connection.
    if (operation == Operation::Remove && component == fConnection) {
        fQuery.Close();
        fQuery.SetConnection(nullptr);
        fConnection = nullptr;
    }
}

void TDbQuery::_Attach()
{
    if (!fConnection)
        throw Exception(Name() + ": no connection.");
    db::Connection* target = &fConnection->Database();
    if (fQuery.GetConnection() != target)
        fQuery.SetConnection(target);
}

void TDbQuery::Open()
{
    _Attach();
    try {
        fQuery.Open();
    } catch (const db::Error& e) {
        throw Exception(e.what());
    }
}

int TDbQuery::ExecSQL()
{
    _Attach();
    try {
        return fQuery.Execute();
    } catch (const db::Error& e) {
        throw Exception(e.what());
    }
}

void TDbQuery::SetSql(const std::string& text)
{
    fSQL->Clear();
    // An empty text leaves the list without lines instead of holding one empty line.
    if (!text.empty())
        fSQL->Add(text);
}

// --- TXMLDocument ---

void TXMLDocument::LoadFromFile(const std::string& path)
{
    // Cleared first, so a load that throws leaves an empty document and not the former one.
    Clear();
    fDocument = xml::Document::Load(path);
}

void TXMLDocument::LoadFromText(const std::string& text)
{
    Clear();
    fDocument = xml::Document::Parse(text);
}

const ClassInfo& TXMLDocument::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TXMLDocument>("TXMLDocument", &TComponent::StaticClass()).Creatable().Build();
    return info;
}

void RegisterDataComponents()
{
    RegisterClass(TXMLDocument::StaticClass());
    RegisterClass(TDbConnection::StaticClass());
    RegisterClass(TDbQuery::StaticClass());
}

} // namespace vorlin::ui
