// A headless application for framework tests: message boxes are answered
// by the test, and a test form binds event handlers by name.
#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlin::ui::testing {

class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {}
    static const ClassInfo& StaticClass()
    {
        static const ClassInfo info = ClassBuilder<TTestForm>("TTestForm", &TForm::StaticClass()).Build();
        return info;
    }
    const ClassInfo& Class() const override { return StaticClass(); }

    std::any FindMethod(const std::string& name) const override
    {
        auto it = Methods.find(name);
        return it == Methods.end() ? std::any() : it->second;
    }

    std::map<std::string, std::any> Methods;
    std::vector<std::string> Calls;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skins or bases installed on the machine or in the tester's home
        // never reach a test.
        Environment.Set("XDG_DATA_HOME", "/nonexistent/vorlin-tests/home");
        Environment.Set("XDG_DATA_DIRS", "/nonexistent/vorlin-tests/share");
        Environment.Set("VORLIN_DB", std::nullopt);
        auto screen = std::make_unique<display::HeadlessDisplay>(gfx::Size{1024, 768});
        Screen = screen.get();
        win::Initialize(std::move(screen));
        App = std::make_unique<TApplication>();
        App->Initialize({"vorlin"});
        App->SetTitle("VESK Vorlin");
        RegisterStandardControls();
        SetMessageBoxHook([this](const MessageBoxRequest& r) {
            Boxes.push_back(r);
            return r.Buttons.front();
        });
    }

    void TearDown() override
    {
        SetMessageBoxHook({});
        App.reset();
        win::Shutdown();
    }

    // A form from a definition, with handlers that record their calls.
    TTestForm* MakeForm(const std::string& definition, const std::vector<std::string>& handlers = {})
    {
        auto* form = new TTestForm(App.get());
        for (const std::string& name : handlers)
            form->Methods[name] = TNotifyEvent([form, name](TComponent*) { form->Calls.push_back(name); });
        ReadComponent(*form, definition);
        App->AddForm(form);
        return form;
    }

    void Click(TControl* c, gfx::Point at = {3, 3}, uint32_t modifiers = 0)
    {
        gfx::Point p = c->ClientToScreen(at);
        display::Event e;
        e.Position = p;
        e.Modifiers = modifiers;
        e.Kind = display::EventKind::MouseMove;
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseDown;
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseUp;
        Screen->Inject(e);
        App->ProcessMessages();
    }

    // Typed text, as a keyboard's text input delivers it.
    void Type(const std::string& text, uint32_t modifiers = 0)
    {
        display::Event e;
        e.Kind = display::EventKind::Text;
        e.Text = text;
        e.Modifiers = modifiers;
        Screen->Inject(e);
        App->ProcessMessages();
    }

    void Key(uint32_t vk, uint32_t modifiers = 0)
    {
        Screen->PressKey(vk, modifiers);
        App->ProcessMessages();
    }

    // Answers a modal dialog as it waits: each step types a text into the
    // focused control or presses "<enter>" or "<escape>".
    void AnswerDialog(const std::vector<std::string>& steps)
    {
        Screen->SetIdleHandler([this, steps, step = size_t(0)]() mutable {
            if (step >= steps.size())
                return false;
            const std::string& s = steps[step++];
            display::Event e;
            if (s == "<enter>" || s == "<escape>") {
                e.Kind = display::EventKind::KeyDown;
                e.Key = s == "<enter>" ? win::VK_RETURN : win::VK_ESCAPE;
            } else {
                e.Kind = display::EventKind::Text;
                e.Text = s;
            }
            Screen->Inject(e);
            return true;
        });
    }

    display::HeadlessDisplay* Screen = nullptr;
    std::unique_ptr<TApplication> App;
    std::vector<MessageBoxRequest> Boxes;
    vorlin::testing::ScopedEnvironment Environment;
};

} // namespace vorlin::ui::testing
