// Combo boxes painted whole from the skin: the section's background, the
// current text, the "COMBOBTN" button with the "COMBOBOX" arrow, and a
// skinned drop-down list.
#include "skin/controls/sScrollWnd.h"

#include "platform/ui/ComboBox.h"
#include "skin/core/sControlPaint.h"
#include "skin/core/sGraphUtils.h"

#include <cstdlib>

namespace vorlin::skin {

using namespace win;

// The button has skin data of its own, so that naming its section leaves the field's section
// alone.
TcvComboBoxWnd::TcvComboBoxWnd(HWND window, TsSkinManager* manager, TsCommonData* data)
    : TcvEditWnd(window, manager, data), fButtonData(std::make_unique<TsCommonData>(Control(), false))
{
    if (manager)
        fButtonData->SetSkinManager(manager);
    fButtonData->SetSkinSection("COMBOBTN");
}

TcvComboBoxWnd::~TcvComboBoxWnd() { fListObject.reset(); }

// Client coordinates, one pixel wider than a scroll bar and 2 pixels in from the edges. A client
// of 120 by 24 with a scroll bar of 17 gives x = 100 to 118 and y = 2 to 22; in a right-to-left
// window x is 2 to 20. The simple style has no button and yields an empty rectangle, which the
// painter takes as "none".
Rect TcvComboBoxWnd::_ButtonRect() const
{
    const auto* combo = dynamic_cast<const ui::TCustomComboBox*>(Control());
    if (combo && combo->Style() == ui::TComboBoxStyle::csSimple)
        return {};
    const Rect client = GetClientRect(Handle());
    const int32_t width = GetSystemMetrics(SM_CXVSCROLL) + 1;
    if (GetWindowLong(Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING)
        return {2, 2, 2 + width, client.Bottom - 2};
    return {client.Right - 2 - width, 2, client.Right - 2, client.Bottom - 2};
}

// Paints in layers, each over the last: section background, selection, picture and text, button,
// arrow. The offset is the bitmap's place in the parent, so that a background taken from the
// parent lines up. Without a manager, a section or any area the bitmap is left as it was.
void PaintComboFace(Bitmap& bmp, const TsCommonData& data, const TsParentCacheInfo& parent, Point offset,
                    const TsComboFace& face)
{
    const TsSkinManager* m = data.EffectiveManager();
    const TsGeneralData* s = data.Section();
    const Rect client{0, 0, bmp.Width(), bmp.Height()};
    if (!m || !s || client.IsEmpty())
        return;
    PaintSectionBackground(data.SectionIndex, data.SkinSection(), parent, kKeyColor, data.HotPatternIndex,
                           data.PatternIndex, m, bmp, offset, client, face.Highlighted);
    const Rect& button = face.Button;
    gfx::DeviceContext target(&bmp);
    Rect area{3, 3, button.IsEmpty() ? client.Right - 3 : button.Left, client.Bottom - 3};
    // A button in the left half means a mirrored box, and the text moves to its right. With a
    // client 120 wide and a button from 2 to 20, the text area runs from 21 to 117.
    if (!button.IsEmpty() && button.Left < client.Width() / 2)
        area = {button.Right + 1, 3, client.Right - 3, client.Bottom - 3};
    // Only a drop-down list shows its item as selected; the other styles keep the section's text
    // colour even with the focus.
    const bool selected = face.Focused && face.ListStyle && face.Enabled;
    target.SetFont(face.Font);
    target.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    if (selected) {
        target.FillRect(area, gfx::clHighlight);
        target.SetTextColor(gfx::clHighlightText);
    } else {
        target.SetTextColor(gfx::ColorToRGB(Color(face.Highlighted ? s->HotFontColor[0] : s->FontColor[0])));
    }
    Rect textArea = area.Inflated(-1, 0);
    if (face.Picture) {
        // The transparency is set on a local copy, so the item's own picture keeps its settings.
        // The bottom left pixel names the colour to leave out.
        gfx::Bitmap shown = *face.Picture;
        shown.SetTransparent(true);
        shown.SetTransparentColor(shown.GetPixel(0, shown.Height() - 1));
        target.DrawBitmap({textArea.Left + 1, textArea.Top + (textArea.Height() - shown.Height()) / 2}, shown);
        // A picture 16 pixels wide moves the text 21 to the right: its width, the 1 pixel it was
        // set in, and a gap of 4.
        textArea.Left += shown.Width() + 5;
    }
    target.DrawText(face.Text, textArea, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_END_ELLIPSIS);
    if (selected)
        target.DrawFocusRect(area);
    if (button.IsEmpty())
        return;
    const TsConstIndexes::Part& part = m->ConstData().ComboBtn;
    // An open list wins over the mouse: the button stays pressed although it is also highlighted.
    const int32_t state = face.DroppedDown ? 2 : face.Highlighted ? 1 : 0;
    const bool buttonFace = m->IsSectionIndexValid(part.Section);
    if (buttonFace) {
        // The button sits over the combo box's own background.
        const Bitmap under = bmp;
        // The background is read from a copy, because the button is painted into the same bitmap
        // it would otherwise be read from.
        const TsParentCacheInfo own{&under, 0, 0, true};
        PaintSectionFast(part.Section, "COMBOBTN", own, part.HotPattern, part.Pattern, part.Borders, m, bmp,
                         button.TopLeft(), button, state);
    }
    const int32_t arrow = m->ConstData().ComboBoxGlyph;
    if (m->IsMaskIndexValid(arrow)) {
        const TsMaskData& mask = m->Records().Masks[size_t(arrow)];
        const Rect cell = StateCellOf(mask, 0);
        // The arrow takes the field's colour or the text colour, whichever
        // stands out more from what lies under it: on a dark button the
        // field's light colour, on a light one (or the bare field of a skin
        // without "COMBOBTN") the text colour.
        const Color field = gfx::ColorToRGB(face.Highlighted ? s->HotColor : s->Color);
        const Color text = gfx::ColorToRGB(Color(face.Highlighted ? s->HotFontColor[0] : s->FontColor[0]));
        // Sampled after the button is painted and before the arrow is, so the contrast is judged
        // against what really lies there.
        const Color under = bmp.GetPixel(button.Left + button.Width() / 2, button.Top + button.Height() / 2);
        // Brightness in thousandths: the weights add up to 1000, so the values run from 0 to
        // 255000 without fractions.
        auto light = [](Color c) { return 299 * gfx::RedOf(c) + 587 * gfx::GreenOf(c) + 114 * gfx::BlueOf(c); };
        // Take a white field, black text and a button of grey 64. The field is 255000 - 64000 =
        // 191000 away and the text 64000, so the arrow is white. A tie goes to the field's colour.
        const Color colour = buttonFace && std::abs(light(field) - light(under)) >= std::abs(light(text) - light(under))
                                 ? field
                                 : text;
        DrawSkinGlyph(bmp, {button.Left + (button.Width() - cell.Width()) / 2, button.Top + (button.Height() - cell.Height()) / 2},
                      state, mask, colour);
    }
}

// Gathers all that the face shows into one value, which the caller can paint from or compare with
// an earlier one.
TsComboFace ComboFaceOf(const ui::TCustomComboBox& combo, Rect button, bool highlighted)
{
    TsComboFace face;
    face.Text = combo.Text();
    // An index within the list takes the item's text and picture. Otherwise, as with -1, the
    // control's own text stays and there is no picture.
    if (combo.ItemIndex() >= 0 && combo.ItemIndex() < combo.Items()->Count()) {
        face.Text = (*combo.Items())[combo.ItemIndex()];
        face.Picture = combo.ItemPicture(combo.ItemIndex());
    }
    face.Button = button;
    face.ListStyle = combo.Style() == ui::TComboBoxStyle::csDropDownList;
    // A control without a window counts as unfocused, and its handle is not asked for.
    face.Focused = combo.HandleAllocated() && GetFocus() == combo.HandleValue();
    face.Highlighted = highlighted;
    face.DroppedDown = combo.DroppedDown();
    face.Enabled = combo.Enabled();
    face.Font = combo.Font()->Description();
    return face;
}

void TcvComboBoxWnd::_Paint(gfx::DeviceContext& dc)
{
    const Rect client = GetClientRect(Handle());
    auto* combo = dynamic_cast<ui::TCustomComboBox*>(Control());
    if (!combo || client.IsEmpty())
        return;
    const Point origin = OffsetInParent();
    Bitmap bmp(client.Width(), client.Height());
    // The insets are added because the bitmap covers the client area, which starts that far inside
    // the window.
    PaintComboFace(bmp, Data(), ParentPicture(), {origin.X + InsetLeft, origin.Y + InsetTop},
                   ComboFaceOf(*combo, _ButtonRect(), Data().IsHot() || fHot));
    // The finished picture is copied in one step, so the layers are not seen building up.
    gfx::DeviceContext source(&bmp);
    dc.BitBlt(client, source, {0, 0});
}

bool TcvComboBoxWnd::DroppedDown() const
{
    const auto* combo = dynamic_cast<const ui::TCustomComboBox*>(Control());
    return combo && combo->DroppedDown();
}

LRESULT TcvComboBoxWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Detached())
        return TcvEditWnd::HandleMessage(msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        if (Skinned()) {
            PAINTSTRUCT ps;
            // BeginPaint also validates the update region; without it the system would keep
            // sending WM_PAINT.
            if (HDC dc = BeginPaint(Handle(), ps))
                _Paint(*dc);
            EndPaint(Handle(), ps);
            return 0;
        }
        break;
    case WM_CTLCOLORLISTBOX:
        // The drop-down list gets its skinned frame and bar the first time.
        if (Skinned() && HWND{uint32_t(lParam)} != fList) {
            // The list asks for its colours again and again while it paints. Keeping its handle
            // stops each request from building a new object.
            fListObject.reset();
            fList = HWND{uint32_t(lParam)};
            fListObject = TcvScrollWnd::Create<TcvComboListWnd>(fList, true, Manager());
        }
        break;
    case WM_MOUSEMOVE:
        // A leave request serves once, so it is made on the first move after entering, and again
        // only after WM_MOUSELEAVE has cleared the flag.
        if (!fHot) {
            fHot = true;
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = Handle();
            TrackMouseEvent(track);
            InvalidateRect(Handle(), nullptr, false);
        }
        break;
    case WM_MOUSELEAVE:
        fHot = false;
        InvalidateRect(Handle(), nullptr, false);
        break;
    case WM_NCCALCSIZE: {
        const LRESULT r = TcvEditWnd::HandleMessage(msg, wParam, lParam);
        // Set after the base has worked out its insets, which would otherwise overwrite the 3
        // pixels.
        InsetLeft = 3;
        return r;
    }
    default: break;
    }
    return TcvEditWnd::HandleMessage(msg, wParam, lParam);
}

} // namespace vorlin::skin
