// A form definition read into a form on the headless display (controls,
// pictures, a stored skin in a skin manager), then shown and painted.
#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataComponents.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "skin/core/sSkinManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The root of every definition read: it answers each handler name with a
// handler that does nothing, of the kind the name suggests, so that the
// main window's definition reads as far as the program reads it.
class TFuzzForm : public vorlin::ui::TForm {
public:
    explicit TFuzzForm(vorlin::ui::TComponent* owner) : TForm(owner) {}
    std::any FindMethod(const std::string& name) const override
    {
        using namespace vorlin::ui;
        if (name.find("MouseDown") != std::string::npos)
            return TMouseEvent([](TComponent*, TMouseButton, uint32_t, int32_t, int32_t) {});
        if (name.find("SelectItem") != std::string::npos)
            return TLVSelectItemEvent([](TComponent*, TListItem*, bool) {});
        return TNotifyEvent([](TComponent*) {});
    }
};

vorlin::ui::TApplication* Application()
{
    using namespace vorlin;
    static ui::TApplication* application = [] {
        win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{1024, 768}));
        auto* app = new ui::TApplication(nullptr);
        app->Initialize({"fuzz"});
        ui::RegisterStandardControls();
        ui::RegisterEditControls();
        ui::RegisterListControls();
        ui::RegisterPictureControls();
        ui::RegisterDialogComponents();
        ui::RegisterDataComponents();
        ui::RegisterMenuComponents();
        skin::RegisterSkinManager();
        // Boxes (errors while loading) are answered at once.
        ui::SetMessageBoxHook([](const ui::MessageBoxRequest& r) { return r.Buttons.front(); });
        return app;
    }();
    return application;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorlin;
    ui::TApplication* app = Application();
    auto* form = new TFuzzForm(app);
    try {
        ui::ReadComponent(*form, std::string_view(reinterpret_cast<const char*>(data), size));
        form->Show();
        app->ProcessMessages();
    } catch (const std::exception& e) {
        if (std::getenv("VORLIN_FUZZ_VERBOSE"))
            std::fprintf(stderr, "refused: %s\n", e.what());
    }
    delete form;
    app->ProcessMessages();
    return 0;
}
