// The pictures of the file browser, drawn here rather than taken from an
// icon theme, so that they sit with every skin: flat shapes with a soft
// light from above.
#include "skin/shell/sShellImages.h"

#include "platform/win/Window.h"
#include "skin/shell/sPictureCanvas.h"


namespace vorlin::skin {

namespace {

using gfx::Color;
using gfx::MakeColor;
using shell::IconKind;
using Canvas = TcvPictureCanvas;

constexpr Color kOutline = MakeColor(96, 104, 116);

// Shapes are painted back to front on a field of 16 by 16 units. The outline is a full shape in
// the edge colour, and the smaller shapes laid over it leave .75 of it showing as a border, so the
// order of the calls matters.
void Folder(Canvas& c)
{
    const Color edge = MakeColor(176, 124, 32);
    c.Polygon({{1, 3}, {6, 3}, {7.5f, 4.5f}, {15, 4.5f}, {15, 14}, {1, 14}}, edge, edge);
    // The last two numbers are the top and bottom y of the shape, here 3.75 and 7, as the span for
    // its two colours; polygons of a single colour leave them out.
    c.Polygon({{1.75f, 3.75f}, {5.7f, 3.75f}, {7.2f, 5.25f}, {14.25f, 5.25f}, {14.25f, 7}, {1.75f, 7}},
              MakeColor(236, 188, 84), MakeColor(226, 170, 60), 3.75f, 7);
    c.Rect(1.75f, 7, 14.25f, 13.25f, MakeColor(252, 214, 112), MakeColor(238, 178, 58));
    c.Rect(1.75f, 6.25f, 14.25f, 7, MakeColor(255, 236, 170));
}

// A sheet with a folded corner; the mark of its kind goes inside.
void Sheet(Canvas& c)
{
    c.Polygon({{2.5f, 1}, {10.5f, 1}, {13.5f, 4}, {13.5f, 15}, {2.5f, 15}}, kOutline, kOutline);
    c.Polygon({{3.25f, 1.75f}, {10.2f, 1.75f}, {12.75f, 4.3f}, {12.75f, 14.25f}, {3.25f, 14.25f}},
              MakeColor(255, 255, 255), MakeColor(228, 232, 238), 1.75f, 14.25f);
    c.Polygon({{10.2f, 1.75f}, {10.2f, 4.3f}, {12.75f, 4.3f}}, MakeColor(200, 206, 214), MakeColor(200, 206, 214));
}

// Lines stand 2 apart and are .9 high, the odd ones shorter. With count 4 and from 6 they start at
// 6, 8, 10 and 12, and the last ends at 12.9; a fifth would end at 14.9 and cross the sheet's
// lower edge at 14.25.
void Lines(Canvas& c, Color colour, int count, float from = 6)
{
    for (int i = 0; i < count; ++i)
        c.Rect(4.5f, from + float(i) * 2, i % 2 ? 9.5f : 11.5f, from + float(i) * 2 + .9f, colour);
}

// The frame ends at y 12, which leaves 12 to 15 for the neck and foot of the computer's stand; the
// desktop leaves that space empty.
void Screen(Canvas& c, bool stand)
{
    c.Rect(1, 2, 15, 12, kOutline);
    c.Rect(1.75f, 2.75f, 14.25f, 11.25f, MakeColor(92, 156, 224), MakeColor(40, 88, 168));
    c.Rect(1.75f, 2.75f, 14.25f, 4, MakeColor(150, 196, 240));
    if (stand) {
        c.Rect(6.5f, 12, 9.5f, 13.5f, kOutline);
        c.Rect(4, 13.5f, 12, 15, MakeColor(150, 156, 166), kOutline);
    }
}

void Paint(Canvas& c, IconKind kind)
{
    // Kinds with a shape of their own return from this switch. The others get the sheet and then
    // their mark from the second switch, and a kind that neither names stays a blank sheet.
    switch (kind) {
    case IconKind::Folder: Folder(c); return;
    case IconKind::Desktop:
        Screen(c, false);
        c.Rect(3, 5, 5.5f, 7.5f, MakeColor(252, 214, 112));
        c.Rect(3, 8.5f, 5.5f, 10.5f, MakeColor(255, 255, 255));
        return;
    case IconKind::Computer: Screen(c, true); return;
    case IconKind::Drive:
        c.Rect(1, 5, 15, 12, kOutline);
        c.Rect(1.75f, 5.75f, 14.25f, 11.25f, MakeColor(226, 230, 236), MakeColor(170, 176, 186));
        c.Rect(1.75f, 9.5f, 14.25f, 10.25f, MakeColor(140, 146, 156));
        c.Ellipse(12.5f, 7.6f, .9f, .9f, MakeColor(64, 200, 90));
        return;
    case IconKind::Home:
        c.Polygon({{8, 1}, {15.5f, 8}, {13.5f, 8}, {13.5f, 15}, {2.5f, 15}, {2.5f, 8}, {.5f, 8}}, kOutline, kOutline);
        // The wall colour fills the gable too; the roof then covers it from 2.1 to 7.6, so it has
        // to be painted afterwards.
        c.Polygon({{8, 2.1f}, {14, 7.6f}, {12.75f, 7.6f}, {12.75f, 14.25f}, {3.25f, 14.25f}, {3.25f, 7.6f}, {2, 7.6f}},
                  MakeColor(250, 244, 232), MakeColor(226, 214, 196), 2, 14.25f);
        c.Polygon({{8, 2.1f}, {14, 7.6f}, {2, 7.6f}}, MakeColor(214, 92, 64), MakeColor(178, 60, 40), 2, 7.6f);
        c.Rect(6.5f, 10, 9.5f, 14.25f, MakeColor(150, 100, 60), MakeColor(120, 76, 44));
        return;
    default: break;
    }
    Sheet(c);
    switch (kind) {
    case IconKind::Text: Lines(c, MakeColor(150, 156, 166), 4); break;
    case IconKind::Document:
        c.Rect(4.5f, 3.5f, 9.5f, 4.5f, MakeColor(200, 60, 60));
        Lines(c, MakeColor(70, 110, 190), 4);
        break;
    case IconKind::Image:
        c.Rect(4, 5.5f, 12, 12.5f, MakeColor(140, 200, 250), MakeColor(200, 230, 250));
        c.Polygon({{4, 12.5f}, {7, 8}, {9, 10.5f}, {10.5f, 9}, {12, 12.5f}}, MakeColor(70, 160, 80), MakeColor(40, 120, 60), 8, 12.5f);
        c.Ellipse(10, 7.2f, 1, 1, MakeColor(250, 210, 60));
        break;
    case IconKind::Audio:
        c.Rect(8.5f, 5, 9.5f, 11, MakeColor(120, 70, 170));
        c.Polygon({{8.5f, 5}, {12, 6}, {12, 7.5f}, {9.5f, 6.5f}}, MakeColor(120, 70, 170), MakeColor(120, 70, 170));
        c.Ellipse(7.2f, 11.3f, 1.8f, 1.3f, MakeColor(120, 70, 170));
        break;
    case IconKind::Video:
        c.Rect(4, 5.5f, 12, 12.5f, MakeColor(50, 56, 66));
        for (int i = 0; i < 4; ++i) {
            c.Rect(4.6f + float(i) * 2, 6, 5.6f + float(i) * 2, 6.8f, MakeColor(230, 232, 236));
            c.Rect(4.6f + float(i) * 2, 11.2f, 5.6f + float(i) * 2, 12, MakeColor(230, 232, 236));
        }
        c.Polygon({{7, 7.6f}, {10, 9}, {7, 10.4f}}, MakeColor(240, 180, 60), MakeColor(240, 180, 60));
        break;
    case IconKind::Archive:
        // Even teeth lie at x 8 to 9 and odd ones at 7 to 8, 1.5 apart in height. The fifth ends
        // at 8.9, just above the slider at 9.5.
        for (int i = 0; i < 5; ++i)
            c.Rect(i % 2 ? 7 : 8, 2 + float(i) * 1.5f, i % 2 ? 8 : 9, 2.9f + float(i) * 1.5f, MakeColor(110, 116, 126));
        c.Rect(6.5f, 9.5f, 9.5f, 13, MakeColor(230, 180, 60), MakeColor(190, 140, 40));
        c.Rect(7.5f, 11, 8.5f, 12, MakeColor(120, 90, 30));
        break;
    case IconKind::Program:
        c.Rect(4, 5, 12, 13, MakeColor(70, 76, 88), MakeColor(40, 44, 52));
        c.Polygon({{5.5f, 7}, {8, 9}, {5.5f, 11}, {5.5f, 10}, {6.8f, 9}, {5.5f, 8}}, MakeColor(120, 230, 120), MakeColor(120, 230, 120));
        c.Rect(8.5f, 10.3f, 11, 11, MakeColor(220, 224, 230));
        break;
    case IconKind::Database:
        c.Rect(4.5f, 6, 11.5f, 12, MakeColor(120, 170, 230), MakeColor(50, 100, 180));
        c.Ellipse(8, 12, 3.5f, 1.3f, MakeColor(50, 100, 180));
        c.Ellipse(8, 6, 3.5f, 1.3f, MakeColor(170, 210, 250));
        break;
    case IconKind::Update:
        // A receiver base's update: the sheet with a green arrow into it.
        Lines(c, MakeColor(190, 196, 206), 2, 4);
        // The shaft starts at 7, below the two lines, which end at 6.9. It runs to 10.5, into the
        // head that starts at 10, so no gap shows between them.
        c.Rect(7, 7, 9, 10.5f, MakeColor(70, 180, 90), MakeColor(40, 150, 70));
        c.Polygon({{4.8f, 10}, {11.2f, 10}, {8, 13.5f}}, MakeColor(40, 150, 70), MakeColor(30, 120, 56), 10, 13.5f);
        break;
    default: break;
    }
}

} // namespace

ui::TImageList* ShellImages(bool large)
{
    static ui::TImageList* small = nullptr;
    static ui::TImageList* big = nullptr;
    // A reference to the static pointer, so that the list made below is kept for the next call.
    // Callers share the list and must not delete it.
    ui::TImageList*& list = large ? big : small;
    if (!list)
        list = MakePictureList(win::Scaled(large ? 32 : 16), shell::kIconKindCount,
                               [](Canvas& canvas, int kind) { Paint(canvas, IconKind(kind)); });
    return list;
}

int ShellImageIndex(const shell::FolderItem& item)
{
    // The kind's number serves as the index because ShellImages has picture number n painted as
    // IconKind(n); both lists therefore agree.
    return int(shell::IconKindOf(item));
}

} // namespace vorlin::skin
