// Entry of the desktop program. Until the main window exists, it shows a
// placeholder form read from its stored definition.
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <cstdio>
#include <exception>

void RegisterEmbeddedDefinitions();

using namespace vorlin;
using namespace vorlin::ui;

namespace {

class TfrmPlaceholder : public TForm {
public:
    explicit TfrmPlaceholder(TComponent* owner) : TForm(owner)
    {
        ReadComponent(*this, FindDefinition("frmPlaceholder"));
    }
    static const ClassInfo& StaticClass()
    {
        static const ClassInfo info = ClassBuilder<TfrmPlaceholder>("TfrmPlaceholder", &TForm::StaticClass()).Build();
        return info;
    }
    const ClassInfo& Class() const override { return StaticClass(); }

    std::any FindMethod(const std::string& name) const override
    {
        auto* self = const_cast<TfrmPlaceholder*>(this);
        if (name == "btnAboutClick")
            return TNotifyEvent([](TComponent*) {
                MessageBox("Vorlin keeps a base of satellite receivers and their service codes.", Application->Title(),
                           MB_OK | MB_ICONINFORMATION);
            });
        if (name == "btnCloseClick")
            return TNotifyEvent([self](TComponent*) { self->Close(); });
        return {};
    }
};

} // namespace

int main(int argc, char** argv)
{
    try {
        win::Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorlin: %s\n", e.what());
        return 1;
    }
    RegisterStandardControls();
    RegisterEmbeddedDefinitions();
    int status = 0;
    {
        TApplication app;
        app.Initialize(std::vector<std::string>(argv, argv + argc));
        app.SetTitle("VESK Vorlin");
        try {
            app.AddForm(new TfrmPlaceholder(&app));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlin: %s\n", e.what());
            status = 1;
        }
        if (status == 0)
            app.Run();
    }
    win::Shutdown();
    return status;
}
