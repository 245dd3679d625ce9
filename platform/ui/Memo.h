// The multi-line edit: lines, word wrap, Enter for a new line, and a
// vertical scroll bar that follows the caret.
#pragma once

#include "platform/ui/Edit.h"

namespace vorlin::ui {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleStates States() const override;

    // The lines; Text joins them with CR LF.
    TStrings* Lines() const { return fLines.get(); }
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool v);
    TScrollStyle ScrollBars() const { return fScrollBars; }
    void SetScrollBars(TScrollStyle s);
    bool WantReturns() const { return fWantReturns; }
    void SetWantReturns(bool v) { fWantReturns = v; }
    bool WantTabs() const { return fWantTabs; }
    void SetWantTabs(bool v) { fWantTabs = v; }
    // The first line shown, in lines as displayed (wrapped lines count).
    int32_t TopLine() const { return fTopLine; }
    int32_t VisualLineCount() const { return int32_t(_Layout().size()); }
    // The displayed line that holds a caret position.
    int32_t LineOf(int32_t index) const;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(CreateParamsInfo& params) override;
    void PaintWindow(gfx::DeviceContext* dc) override;
    void Change() override;
    bool HandleKey(uint32_t key, uint32_t shift) override;
    bool HandleChar(char32_t c) override;
    std::string EncodeText(const std::u32string& chars) const override;
    std::u32string DecodeText(const std::string& text) const override;
    bool SingleLine() const override { return false; }
    int32_t IndexAt(gfx::Point p) const override;
    gfx::Point CaretXY(int32_t index) const override;
    void ScrollToCaret() override;

private:
    struct VisualLine {
        int32_t Start; // caret positions [Start, End]
        int32_t End;
    };
    const std::vector<VisualLine>& _Layout() const;
    int32_t _LineHeight() const;
    int32_t _VisibleLines() const;
    int32_t _Width(int32_t from, int32_t to) const;
    void _UpdateScrollBar();
    void _ScrollTo(int32_t topLine);

    std::unique_ptr<TStrings> fLines;
    bool fWordWrap = true;
    TScrollStyle fScrollBars = TScrollStyle::ssNone;
    bool fWantReturns = true;
    bool fWantTabs = false;
    int32_t fTopLine = 0;
    bool fSyncingLines = false;
    mutable std::vector<VisualLine> fLayout;
    mutable bool fLayoutValid = false;
    mutable int32_t fLayoutWidth = -1;
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
};

} // namespace vorlin::ui
