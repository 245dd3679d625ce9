// TsListView: the list view drawn from the skin (section "EDIT"): section
// colours, a skinned column header with hot and pressed items, and skinned
// borders and scroll bars through its list window object.
#pragma once

#include "platform/ui/ListView.h"
#include "skin/controls/sScrollWnd.h"
#include "skin/core/sBoundLabel.h"

namespace vorlin::skin {

class TsListView : public ui::TListView {
public:
    explicit TsListView(ui::TComponent* owner);
    ~TsListView() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsCommonData* SkinData() const { return fData.get(); }
    TsBoundLabel* BoundLabel() const { return fBoundLabel.get(); }
    bool HighlightHeaders() const { return fHighlightHeaders; }
    void SetHighlightHeaders(bool v);
    // The object that skins frame, header and bars while a skin is in force.
    TcvListViewWnd* ScrollWnd() const { return fScrollWnd.get(); }

    void WndProc(ui::TMessage& m) override;

protected:
    void CreateWnd() override;
    void Loaded() override;

private:
    void _Attach();

    std::unique_ptr<TsCommonData> fData;
    std::unique_ptr<TsBoundLabel> fBoundLabel;
    std::unique_ptr<TcvListViewWnd> fScrollWnd; // composes and presents the frame, bars and header
    SkinCommandHooks fSkinCommands;
    bool fHighlightHeaders = true;
};

} // namespace vorlin::skin
