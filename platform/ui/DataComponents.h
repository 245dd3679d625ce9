// Database components for forms: a connection to a base file and a query
// on it, stored in form definitions like any component.
#pragma once

#include "platform/db/Database.h"
#include "platform/xml/XmlDocument.h"
#include "platform/ui/Graphics.h"

namespace vorlin::ui {

enum class TConnectMode {
    cmUnknown,
    cmRead,
    cmWrite,
    cmReadWrite,
    cmShareDenyRead,
    cmShareDenyWrite,
    cmShareExclusive,
    cmShareDenyNone
};

// "Key=Value;Key=Value": the value of one key (case-insensitive), or empty.
// A value may be enclosed in double or single quotes to hold semicolons,
// blanks at its ends and "="; inside, the quote doubled stands for itself.
std::string ConnectionStringValue(const std::string& connectionString, const std::string& key);
// A value in double quotes, as ConnectionStringValue reads it back unchanged.
std::string QuotedConnectionValue(const std::string& value);

class TDbConnection : public TComponent {
public:
    explicit TDbConnection(TComponent* owner) : TComponent(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // The file is named by "Data Source=..."; other keys are kept but not used.
    const std::string& ConnectionString() const { return fConnectionString; }
    void SetConnectionString(const std::string& s);
    bool LoginPrompt() const { return fLoginPrompt; }
    void SetLoginPrompt(bool v) { fLoginPrompt = v; }
    TConnectMode Mode() const { return fMode; }
    void SetMode(TConnectMode m) { fMode = m; }

    // Opens the base named by the connection string; an existing file only.
    void Open();
    void Close();
    bool Connected() const { return fDatabase.Connected(); }
    void SetConnected(bool v) { v ? Open() : Close(); }
    db::Connection& Database() { return fDatabase; }

private:
    std::string fConnectionString;
    bool fLoginPrompt = true;
    TConnectMode fMode = TConnectMode::cmUnknown;
    db::Connection fDatabase;
};

// One statement at a time on a connection: its text in SQL, named
// parameters (":name") set by name, then opened and read row by row, or
// executed.
class TDbQuery : public TComponent {
public:
    explicit TDbQuery(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    TDbConnection* Connection() const { return fConnection; }
    void SetConnection(TDbConnection* c);
    // Changing the text closes the query and forgets parameter values.
    TStrings* SQL() const { return fSQL.get(); }

    void SetParam(const std::string& name, const std::string& value) { fQuery.SetParam(name, value); }
    void Open();
    void Close() { fQuery.Close(); }
    bool Active() const { return fQuery.Active(); }
    bool Eof() const { return fQuery.Eof(); }
    void Next() { fQuery.Next(); }
    std::string_view FieldText(std::string_view column) const { return fQuery.FieldText(column); }
    std::string_view FieldText(int index) const { return fQuery.FieldText(index); }
    int FieldIndex(std::string_view column) const { return fQuery.FieldIndex(column); }
    // Runs a statement without rows; answers the rows it changed.
    int ExecSQL();
    // The statement as one text: the lines cleared and this one set.
    void SetSql(const std::string& text);
    int Execute() { return ExecSQL(); }

protected:
    void Notification(TComponent* component, Operation operation) override;

private:
    void _Attach();

    TDbConnection* fConnection = nullptr;
    std::unique_ptr<TStrings> fSQL;
    db::Query fQuery;
};

// An XML document held by a form, for the update documents it applies.
class TXMLDocument : public TComponent {
public:
    explicit TXMLDocument(TComponent* owner) : TComponent(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // Forgets the document held.
    void Clear() { fDocument = xml::Document(); }
    // Parses a file's bytes, or a text's, and holds the document.
    void LoadFromFile(const std::string& path);
    void LoadFromText(const std::string& text);
    bool Active() const { return fDocument.Active(); }
    const xml::Document& Document() const { return fDocument; }

private:
    xml::Document fDocument;
};

void RegisterDataComponents();

} // namespace vorlin::ui
