// The single-line edit: caret, selection, clipboard, undo, password
// character, maximum length, read-only, horizontal scrolling.
#pragma once

#include "platform/ui/Controls.h"

namespace vorlin::ui {

class TMenuItem;
class TPopupMenu;

enum class TEditBorderStyle { bsNone, bsSingle };

// Edit messages (classic values) the skin engine and tests rely on.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr LRESULT DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_WANTCHARS = 0x80;

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;
    AccessibleStates States() const override;

    void SetText(const std::string& text) override;
    int32_t MaxLength() const { return fMaxLength; }
    void SetMaxLength(int32_t n);
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool v) { fReadOnly = v; }
    // A code point shown instead of every character (0: none), as UTF-8.
    const std::string& PasswordChar() const { return fPasswordChar; }
    void SetPasswordChar(const std::string& c);
    TEditBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TEditBorderStyle s);
    bool Ctl3D() const { return fCtl3D; }
    void SetCtl3D(bool v);

    // Selection in code points; the caret is at SelStart + SelLength's far end.
    int32_t SelStart() const { return std::min(fAnchor, fCaret); }
    int32_t SelLength() const { return std::abs(fCaret - fAnchor); }
    void SetSelStart(int32_t start) { Select(start, start); }
    void SetSelLength(int32_t length) { Select(SelStart(), SelStart() + length); }
    std::string SelText() const;
    void SetSelText(const std::string& text);
    // Anchor and caret; the caret may be before the anchor.
    void Select(int32_t anchor, int32_t caret);
    void SelectAll() { Select(0, int32_t(fChars.size())); }
    int32_t CaretPosition() const { return fCaret; }
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearSelection() { _Replace(U"", true); }
    bool CanUndo() const { return fCanUndo; }
    void Undo();
    // Undo, cut, copy, paste, delete and select all at a screen point (a
    // right click, Shift+F10 or the Menu key); answers the item chosen.
    TMenuItem* ShowContextMenu(gfx::Point screen);
    bool Modified() const { return fModified; }
    void SetModified(bool v) { fModified = v; }
    // The first visible pixel of the text (horizontal scrolling).
    int32_t ScrollOffset() const { return fScroll; }
    // What is drawn: the text, or password characters.
    std::u32string DisplayText() const;

    TNotifyEvent OnChange;
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(CreateParamsInfo& params) override;
    void PaintWindow(gfx::DeviceContext* dc) override;
    virtual void Change();
    bool HandleKey(uint32_t key, uint32_t shift) override;
    bool HandleChar(char32_t c) override;
    int32_t CharAt(int32_t x) const; // the caret position nearest to a client x

    // What a multi-line descendant changes: how text is stored and shown.
    virtual std::string EncodeText(const std::u32string& chars) const;
    virtual std::u32string DecodeText(const std::string& text) const;
    virtual bool SingleLine() const { return true; }
    // The caret position nearest to a client point, and the caret's top-left.
    virtual int32_t IndexAt(gfx::Point p) const { return CharAt(p.X); }
    virtual gfx::Point CaretXY(int32_t index) const { return {_X(index), _TextArea().Top}; }
    virtual void ScrollToCaret();
    // Replaces the selection (limits and undo as for typing).
    void Replace(const std::u32string& with) { _Replace(with, true); }
    gfx::Rect _TextArea() const;
    int32_t _WordLeft(int32_t from) const;
    int32_t _WordRight(int32_t from) const;
    void _Blink(bool restart);
    bool CaretShown() const { return fCaretShown; }

    std::u32string fChars;
    int32_t fCaret = 0;
    int32_t fAnchor = 0;

private:
    void _Replace(const std::u32string& with, bool recordUndo);
    void _SyncText();
    int32_t _X(int32_t index) const; // client x of a caret position

    int32_t fScroll = 0;
    int32_t fMaxLength = 0;
    bool fReadOnly = false;
    std::string fPasswordChar;
    TEditBorderStyle fBorderStyle = TEditBorderStyle::bsSingle;
    bool fCtl3D = true;
    bool fModified = false;
    bool fCanUndo = false;
    std::u32string fUndoChars;
    int32_t fUndoCaret = 0;
    bool fCaretShown = false;
    bool fSelecting = false;
    bool fSettingText = false;
    TPopupMenu* fContextMenu = nullptr; // made on first use, owned by the edit
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
};

void RegisterEditControls();

} // namespace vorlin::ui
