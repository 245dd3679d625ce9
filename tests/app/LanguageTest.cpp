// The interface in the language of the environment the test runs in (ctest
// runs this program once under LANG=en_US.UTF-8 and once under
// LANG=ru_RU.UTF-8, VORLIN_TEST_LANGUAGE naming which): the main window,
// the file browser and a message box read their captions from that
// language's catalogue, show no word of the other language, and every
// caption fits its control in the control's own font.
#include "platform/gfx/DeviceContext.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "app/Updates.h"
#include "skin/windows/sDialogs.h"
#include "skin/windows/sMessageForm.h"
#include "tests/app/MainWindowFixture.h"

#include <cstdlib>

namespace vorlin::app::testing {
namespace {

// An unset variable, or any value but exactly "ru", counts as English; "ru_RU" would too. The
// expected texts and the language checks below both follow this answer.
bool IsRussian()
{
    const char* language = std::getenv("VORLIN_TEST_LANGUAGE");
    return language && std::string(language) == "ru";
}

// Only lead bytes can fall in that range, as UTF-8 continuation bytes run from 80 to BF. "Да" is
// D0 94 D0 B0 and is recognised at its first byte; an empty text has no Cyrillic.
bool HasCyrillic(const std::string& text)
{
    // U+0400 to U+04FF start with the bytes D0 to D3 in UTF-8.
    for (unsigned char c : text)
        if (c >= 0xD0 && c <= 0xD3)
            return true;
    return false;
}

// A word here is two ASCII letters side by side, so a lone letter as in "T2" passes. Any other
// byte, a digit or part of a Cyrillic letter, sets the run back to 0.
bool HasLatinWord(const std::string& text)
{
    int run = 0;
    for (unsigned char c : text) {
        run = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

// The mnemonic mark is taken out before measuring, so "&Yes" counts as wide as "Yes".
int32_t TextWidth(const std::string& text, const gfx::FontDescription& font)
{
    gfx::DeviceContext measure;
    measure.SetFont(font);
    return measure.GetTextExtent(ui::WithoutMnemonic(text)).Width;
}

// A text the user reads, with where it stands and the room it has (0: no limit).
struct ShownText {
    std::string Where;
    std::string Text;
    // Both are in pixels. An entry with a Room of 0 is passed over by ExpectEveryCaptionFits but
    // still read by ExpectOnlyTheLanguage.
    int32_t Needed = 0, Room = 0;
};

// Every caption, column title and hint of a form and what it needs against what it has.
std::vector<ShownText> TextsOf(const ui::TComponent& root)
{
    std::vector<ShownText> texts;
    // The list starts with the root, so the form's own caption and hint are collected along with
    // those of its components.
    std::vector<const ui::TComponent*> all{&root};
    for (const ui::TComponent* c : root.Components())
        all.push_back(c);
    for (const ui::TComponent* c : all) {
        const auto* control = dynamic_cast<const ui::TControl*>(c);
        // An accessible name is not drawn in the control, so it goes in without a limit and only
        // its language is checked.
        if (control && !control->AccessibleNameSetting().empty())
            texts.push_back({c->Name() + " accessible name", control->AccessibleNameSetting(), 0, 0});
        // What an edit holds is content and not a caption, so edits leave here together with
        // controls that have no caption and components that are no controls. Their hints, and the
        // column titles of lists, are still collected.
        if (!control || dynamic_cast<const ui::TCustomEdit*>(c) || control->Caption().empty()) {
            if (const auto* list = dynamic_cast<const ui::TCustomListView*>(c))
                for (int i = 0; i < list->Columns()->Count(); ++i) {
                    const ui::TListColumn* column = (*list->Columns())[i];
                    // A column of width 0 is not seen. Without this test its title would still be
                    // judged for language, and its width would read as "no limit". A title 50
                    // pixels wide needs 62 with the 12 added around it.
                    if (column->Width() > 0 && !column->Caption().empty())
                        texts.push_back({c->Name() + " column " + std::to_string(i), column->Caption(),
                                         TextWidth(column->Caption(), list->Font()->Description()) + 12,
                                         column->Width()});
                }
            if (control && !control->Hint().empty())
                texts.push_back({c->Name() + " hint", control->Hint(), 0, 0});
            // The code below uses the control without a null test, so components that are no
            // controls must not get past this point.
            continue;
        }
        const gfx::FontDescription font = control->Font()->Description();
        const int32_t width = TextWidth(control->Caption(), font);
        // Needed and Room stay 0 unless one of the branches below knows the control's layout. For
        // a caption 60 pixels wide, a button needs 68, a check box 77 and a group box 76. A label
        // is limited only if it neither sizes itself nor wraps.
        ShownText t{c->Name(), control->Caption(), 0, 0};
        if (dynamic_cast<const ui::TButton*>(c)) {
            t.Needed = width + 8;
            t.Room = control->Width();
        } else if (dynamic_cast<const ui::TCheckBox*>(c)) {
            t.Needed = 13 + 4 + width;
            t.Room = control->Width();
        } else if (dynamic_cast<const ui::TGroupBox*>(c)) {
            t.Needed = width + 16;
            t.Room = control->Width();
        } else if (const auto* label = dynamic_cast<const ui::TLabel*>(c); label && !label->AutoSize()
                                                                              && !label->WordWrap()) {
            t.Needed = width;
            t.Room = control->Width();
        }
        texts.push_back(t);
        if (!control->Hint().empty())
            texts.push_back({c->Name() + " hint", control->Hint(), 0, 0});
    }
    return texts;
}

// Names and numbers that read the same in every language.
bool SameInEveryLanguage(const std::string& text) { return text == "ID" || text.rfind("Vorlin", 0) == 0; }

// The two languages are not judged alike. A Russian text may hold a Latin word as long as it has
// Cyrillic too, while an English text may hold no Cyrillic letter at all. The checks do not stop
// at the first failure, so one run names each offending text.
void ExpectOnlyTheLanguage(const std::vector<ShownText>& texts)
{
    for (const ShownText& t : texts) {
        // "ID" is a run of two Latin letters without Cyrillic and would fail the Russian run if it
        // were not skipped.
        if (SameInEveryLanguage(t.Text))
            continue;
        if (IsRussian())
            EXPECT_FALSE(HasLatinWord(t.Text) && !HasCyrillic(t.Text)) << t.Where << ": " << t.Text;
        else
            EXPECT_FALSE(HasCyrillic(t.Text)) << t.Where << ": " << t.Text;
    }
}

// A caption that fills its room to the last pixel still fits. Texts without a limit, such as
// hints, are left out.
void ExpectEveryCaptionFits(const std::vector<ShownText>& texts)
{
    for (const ShownText& t : texts) {
        if (t.Room > 0) {
            EXPECT_LE(t.Needed, t.Room) << t.Where << ": \"" << t.Text << "\" needs " << t.Needed << " pixels";
        }
    }
}

class LanguageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The catalogue is started before the base class registers the window classes and embedded
        // definitions, and so before a test builds its first form.
        i18n::Start(VORLIN_LOCALE_DIR);
        MainWindowTest::SetUp();
        skin::RegisterSkinnedDialogs();
    }
    // The expected caption in the language of the run.
    static std::string In(const char* english, const char* russian) { return IsRussian() ? russian : english; }
};

TEST_F(LanguageTest, TheCatalogueOfTheEnvironmentsLanguageIsUsed)
{
    // The expected side comes from VORLIN_TEST_LANGUAGE alone, so a run must set that variable and
    // its locale to the same language. The other tests here take their expected texts from the
    // variable too.
    EXPECT_EQ(i18n::Language(), IsRussian() ? "ru" : "en");
}

TEST_F(LanguageTest, TheMainWindowSpeaksTheLanguage)
{
    MakeBase({{"Alpha", "1"}});
    // The wide window is opened so that the administration groups are on view along with the rest.
    TfrmMain* main = ShowMain({"/admin"});
    struct Expected {
        ui::TControl* Control;
        std::string Caption;
    } const table[] = {
        {main->sGroupBox1, In("Search", "Поиск")},
        {main->sGroupBox2, In("Receiver", "Ресивер")},
        {main->sGroupBox3, In("Code", "Коды")},
        {main->sGroupBox4, In("Links", "Ссылки")},
        {main->Update, In("Automatic Update", "Автообновление")},
        {main->MUpdate, In("Manual Update", "Обновить из файла")},
        {main->sGroupBox5, In("Database changes", "Изменения по базе")},
        {main->crtSQL, In("Create update", "Создать обновление")},
        {main->freeList, In("Clear list", "Очистить список")},
        {main->sGroupBox6, In("Record operations", "Операции с записями")},
        {main->btnAdminAdd, In("Add", "Добавить")},
        {main->btnAdminChange, In("Change", "Изменить")},
        {main->btnAdminDel, In("Delete", "Удалить")},
        {main->btnAdminClear, In("Clear", "Очистить")},
    };
    for (const Expected& e : table)
        EXPECT_EQ(e.Control->Caption(), e.Caption) << e.Control->Name();
    // The name is in column 1, as column 0 of this list has no width.
    EXPECT_EQ((*main->lvRecievers->Columns())[1]->Caption(), In("Name", "Название"));
    EXPECT_EQ((*main->lvChange->Columns())[3]->Caption(), In("Operation", "Операция"));
    EXPECT_EQ(main->SaveFile->Title(), In("Save update", "Сохранить обновление"));
    // Data is never translated: the receiver's name stays as the base has it.
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Alpha"});
    // The table above pins exact wording; this sweep also reaches captions, hints and column
    // titles that the table does not list.
    const std::vector<ShownText> texts = TextsOf(*main);
    ExpectOnlyTheLanguage(texts);
    ExpectEveryCaptionFits(texts);
}

TEST_F(LanguageTest, TheFileBrowserSpeaksTheLanguage)
{
    // No base is written first, so the start meets a missing one. This test looks at neither the
    // list nor the boxes that come of it.
    ShowMain();
    ui::TOpenDialog dialog(nullptr);
    // The form is constructed but not run, so its captions must be in place when the constructor
    // returns.
    skin::TsOpenDialogForm browser(nullptr, dialog, false, false);
    EXPECT_EQ(browser.Caption(), In("Open", "Открыть"));
    EXPECT_EQ(browser.sButton1->Caption(), In("Open", "Открыть"));
    EXPECT_EQ(browser.sButton2->Caption(), In("Cancel", "Отмена"));
    EXPECT_EQ(browser.CheckBoxReadOnly->Caption(), In("Read only", "Только чтение"));
    EXPECT_EQ(browser.UpBtn->Hint(), In("Up one level", "Вверх на один уровень"));
    const std::vector<ShownText> texts = TextsOf(browser);
    ExpectOnlyTheLanguage(texts);
    ExpectEveryCaptionFits(texts);
    ui::TSaveDialog save(nullptr);
    // With the third argument true the same form serves for saving, and its first button changes
    // from "Open" to "Save".
    skin::TsOpenDialogForm saving(nullptr, save, true, false);
    EXPECT_EQ(saving.sButton1->Caption(), In("Save", "Сохранить"));
}

TEST_F(LanguageTest, AMessageBoxSpeaksTheLanguage)
{
    ShowMain();
    std::unique_ptr<skin::TsMessageForm> box(skin::CreateMessageDialog(
        "", "Apply the update?", skin::TMsgDlgType::mtConfirmation, skin::mbYes | skin::mbNo | skin::mbCancel));
    EXPECT_EQ(box->Caption(), In("Confirm", "Подтверждение"));
    // Captions are gathered in component order and compared with their mnemonic marks, so a
    // changed button order or a lost "&" fails too.
    std::vector<std::string> buttons;
    for (const ui::TComponent* c : box->Components())
        if (const auto* button = dynamic_cast<const ui::TButton*>(c))
            buttons.push_back(button->Caption());
    const std::vector<std::string> expected =
        IsRussian() ? std::vector<std::string>{"&Да", "&Нет", "Отмена"} : std::vector<std::string>{"&Yes", "&No", "Cancel"};
    EXPECT_EQ(buttons, expected);
    std::vector<ShownText> texts = TextsOf(*box);
    // In the Russian run this text would count as Latin words without Cyrillic and fail the check
    // below.
    std::erase_if(texts, [](const ShownText& t) { return t.Text == "Apply the update?"; }); // the caller's text
    ExpectOnlyTheLanguage(texts);
    ExpectEveryCaptionFits(texts);
}

// Each of the two counts picks its own form in Russian, verb included. 1 and 21 take the singular,
// 2 the form for a few, and 0, 5 and 11 the form for many: 11 ends in 1 as 21 does, yet does not
// follow it.
TEST_F(LanguageTest, CountsTakeThePluralFormsOfTheLanguage)
{
    struct Case {
        int Added, Deleted;
        const char *English, *Russian;
    } const cases[] = {
        {1, 0, "Update complete! 1 added, 0 deleted", "Обновление завершено! добавлена 1 запись, удалено 0 записей"},
        {2, 21, "Update complete! 2 added, 21 deleted", "Обновление завершено! добавлены 2 записи, удалена 21 запись"},
        {5, 11, "Update complete! 5 added, 11 deleted", "Обновление завершено! добавлено 5 записей, удалено 11 записей"},
    };
    for (const Case& c : cases) {
        UpdateCounts counts;
        counts.Added = c.Added;
        counts.Deleted = c.Deleted;
        EXPECT_EQ(SummaryText(counts), In(c.English, c.Russian));
    }
}

} // namespace
} // namespace vorlin::app::testing
