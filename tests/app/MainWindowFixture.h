// The real main window on a headless display, over a receiver base that
// the test writes into a folder of its own.
#pragma once

#include "app/ReceiverBase.h"
#include "app/uMain.h"
#include "tests/platform/ui/UiFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdio>

void RegisterEmbeddedDefinitions();

namespace vorlin::app::testing {

namespace fs = std::filesystem;

struct Receiver {
    std::string Name;
    std::string Codes;
};

// Writes a receiver base with the program's own schema.
inline void WriteBase(const fs::path& path, const std::vector<Receiver>& receivers)
{
    std::ifstream schema(VORLIN_SCHEMA);
    std::stringstream text;
    text << schema.rdbuf();
    db::Connection c;
    c.Open(path.string(), db::OpenMode::Create);
    c.Execute(text.str());
    db::Query insert(&c);
    for (const Receiver& r : receivers) {
        insert.SetSql("INSERT INTO vorlins (reciever_name, reciever_codes) VALUES (:n, :c)");
        insert.SetParam("n", r.Name);
        insert.SetParam("c", r.Codes);
        insert.Execute();
    }
}

// The names the search statement lists for the typed text, in its order.
inline std::vector<std::string> SearchNames(db::Connection& c, NameOrder order, const std::string& typed)
{
    const Statement s = SearchStatement(typed, order);
    db::Query q(&c);
    q.SetSql(s.Sql);
    SetParams(q, s);
    q.Open();
    std::vector<std::string> names;
    for (; !q.Eof(); q.Next())
        names.emplace_back(q.FieldText(kNameField));
    return names;
}

// The names in a folder, sorted.
inline std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The stock sqlite3 shell on a base: its output, or a failure with what it said.
inline std::string SqliteShell(const fs::path& base, const std::string& sql)
{
    const fs::path script = base.string() + ".sql";
    std::ofstream(script, std::ios::trunc) << sql;
    const std::string command = "sqlite3 -batch '" + base.string() + "' < '" + script.string() + "' 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        const int status = ::pclose(p);
        EXPECT_EQ(status, 0) << sql << "\n" << out;
    }
    fs::remove(script);
    return out;
}

class MainWindowTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        RegisterMainWindowClasses();
        RegisterEmbeddedDefinitions();
        folder = fs::temp_directory_path()
                 / ("vorlin-main-" + std::to_string(::getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        UiTest::TearDown();
        fs::remove_all(folder);
    }

    fs::path BasePath() const { return folder / kBaseFileName; }
    void MakeBase(const std::vector<Receiver>& receivers) { WriteBase(BasePath(), receivers); }

    // Creates and shows the window as the program does, with these arguments.
    TfrmMain* ShowMain(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "vorlin");
        App->Initialize(arguments);
        form = new TfrmMain(App.get());
        form->SetBaseFolder(folder);
        App->AddForm(form);
        form->Show();
        App->ProcessMessages();
        return form;
    }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        TListItems& items = form->lvRecievers->Items();
        for (int i = 0; i < items.Count(); ++i)
            names.push_back(items[i]->SubItems.at(0));
        return names;
    }

    void Search(const std::string& text)
    {
        form->edtName->SetText(text);
        App->ProcessMessages();
    }

    // Clicks the listed receiver of that name.
    void Pick(const std::string& name)
    {
        TListItems& items = form->lvRecievers->Items();
        for (int i = 0; i < items.Count(); ++i)
            if (items[i]->SubItems.at(0) == name) {
                form->lvRecievers->MakeVisible(i);
                gfx::Rect r = form->lvRecievers->ItemRect(i);
                Click(form->lvRecievers, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
                return;
            }
        ADD_FAILURE() << name << " is not listed";
    }

    fs::path folder;
    TfrmMain* form = nullptr;
};

} // namespace vorlin::app::testing
