/*
 * Renders one tall page that shows a skin at a glance. The work goes in two passes: the first
 * counts the rows and measures the pictures and sample menus to size the bitmap, the second walks
 * the same records again and paints downwards, with y as the running position. Both passes have to
 * choose the same records and use the same row heights, or the page comes out too short or too
 * long. Sections are painted through PaintWholeSection and pictures through DrawSkinImage.
 */
#include "skin/core/sGallery.h"

#include "skin/core/sSkinPaint.h"

#include <algorithm>

namespace vorlin::skin {

namespace {

constexpr int32_t kLabelWidth = 170;
constexpr int32_t kGap = 12;
// A row holds the larger sample, 60 high and drawn 4 below the row's top, which leaves 12 pixels
// before the next row.
constexpr int32_t kRowHeight = 76;
constexpr int32_t kGlyphRowHeight = 30;
constexpr gfx::Size kSizes[2] = {{64, 24}, {150, 60}};
const char* const kStates[3] = {"normal", "hot", "pressed"};

void Checkers(Bitmap& b)
{
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, ((x / 8) + (y / 8)) % 2 ? gfx::MakeColor(205, 205, 210) : gfx::MakeColor(235, 235, 240));
}

} // namespace

Bitmap RenderSkinGallery(const TsSkinManager& manager, const std::vector<std::string>& only)
{
    // An empty list lets everything through; otherwise the name or, if not empty, the alternative
    // has to be in it. Pictures pass SECTION.PROPERTY as the alternative, sections pass none.
    auto wanted = [&](const std::string& name, const std::string& alsoAs) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end()
               || (!alsoAs.empty() && std::find(only.begin(), only.end(), alsoAs) != only.end());
    };
    const auto& sections = manager.Records().Sections;
    int32_t rows = 0;
    for (const TsGeneralData& g : sections)
        rows += !g.SectionName.empty() && wanted(g.SectionName, "");
    std::vector<const TsMaskData*> glyphs;
    int32_t glyphRows = 0;
    // The strip is cell height + 6 high and is also drawn doubled, 2 below the row's top, so the
    // row takes twice the strip plus 6. A cell 16 high gives 2 * 22 + 6 = 50; one of 5 would give
    // 28 and is raised to 30.
    auto glyphRowHeight = [&](const TsMaskData& m) {
        // The index is the distance from the start of Masks, so m has to be a reference into that
        // array; a copy would give a meaningless number.
        const gfx::Size cell = manager.StateImageSize(int32_t(&m - manager.Records().Masks.data()));
        return std::max(kGlyphRowHeight, 2 * (cell.Height + 6) + 6);
    };
    for (const TsMaskData& m : manager.Records().Masks)
        if (m.ImgType == TcvImgType::itisaGlyph && wanted(m.PropertyName, m.SectionName + "." + m.PropertyName)) {
            glyphs.push_back(&m);
            glyphRows += glyphRowHeight(m);
        }
    // Two sample popups, without and with the extra line.
    Bitmap plainMenu, extraMenu;
    if (only.empty()) {
        plainMenu = manager.SkinableMenus()->RenderPreview(false);
        extraMenu = manager.SkinableMenus()->RenderPreview(true);
    }
    // Heading, the taller popup and a margin. Without the previews this is 0, which later also
    // skips the painting of the menu block.
    const int32_t menus = plainMenu.IsEmpty() ? 0 : 30 + std::max(plainMenu.Height(), extraMenu.Height()) + 10;
    const int32_t width = kLabelWidth + 3 * (kSizes[0].Width + kGap) + 3 * (kSizes[1].Width + kGap) + kGap;
    const int32_t height = 30 + rows * kRowHeight + 30 + glyphRows + menus;
    Bitmap page(width, height);
    Checkers(page);
    gfx::DeviceContext dc(&page);
    dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    gfx::FontDescription bold;
    bold.Family = "Segoe UI";
    bold.Height = -13;
    bold.Weight = 700;
    gfx::FontDescription small = bold;
    small.Weight = 400;
    small.Height = -11;
    dc.SetFont(small);
    dc.SetTextColor(gfx::MakeColor(60, 60, 70));
    int32_t x = kLabelWidth;
    for (int size = 0; size < 2; ++size)
        for (const char* state : kStates) {
            Rect r{x, 8, x + kSizes[size].Width, 26};
            dc.DrawText(state, r, gfx::DT_SINGLELINE | gfx::DT_CENTER);
            x += kSizes[size].Width + kGap;
        }
    // The page itself is every control's painted parent.
    const TsParentCacheInfo parent{&page, 0, 0, true};
    int32_t y = 30;
    for (size_t i = 0; i < sections.size(); ++i) {
        const TsGeneralData& g = sections[i];
        if (g.SectionName.empty() || !wanted(g.SectionName, ""))
            continue;
        dc.SetFont(bold);
        dc.SetTextColor(gfx::MakeColor(20, 20, 30));
        Rect label{8, y, kLabelWidth - 8, y + 20};
        dc.DrawText(g.SectionName, label, gfx::DT_SINGLELINE);
        if (!g.ParentClass.empty()) {
            dc.SetFont(small);
            Rect parentLabel{8, y + 20, kLabelWidth - 8, y + 36};
            dc.DrawText("from " + g.ParentClass, parentLabel, gfx::DT_SINGLELINE);
        }
        x = kLabelWidth;
        for (int size = 0; size < 2; ++size)
            for (int32_t state = 0; state < 3; ++state) {
                const Rect r = Rect::FromSize(x, y + 4, kSizes[size].Width, kSizes[size].Height);
                // Painted like a control: on its own bitmap over the page, then copied in.
                Bitmap control(r.Width(), r.Height());
                // The position goes along because the small bitmap starts at 0, 0 while its
                // background lies at r on the page.
                PaintWholeSection(&manager, int32_t(i), g.SectionName, parent, control, r.TopLeft(), state);
                gfx::DeviceContext from(&control);
                dc.BitBlt(r, from, {0, 0});
                // A caption in the section's text colour for the state, to judge it by.
                const int32_t ink = state ? g.HotFontColor[0] : g.FontColor[0];
                // At -1 the sample stays without a caption. Hot and pressed both use the hot
                // colour.
                if (ink != -1) {
                    dc.SetFont(small);
                    dc.SetTextColor(gfx::ColorToRGB(Color(ink)));
                    Rect caption = r;
                    dc.DrawText(size ? "Text Текст" : "Aa Жж", caption, gfx::DT_SINGLELINE | gfx::DT_CENTER | gfx::DT_VCENTER);
                }
                x += kSizes[size].Width + kGap;
            }
        y += kRowHeight;
    }
    // The pictures drawn as they are (marks, caption buttons, arrows), each
    // state over the window's colour, once as they are and once twice as large.
    dc.SetFont(bold);
    dc.SetTextColor(gfx::MakeColor(20, 20, 30));
    Rect heading{8, y + 6, width - 8, y + 26};
    dc.DrawText("Pictures, each state over the window's colour (and twice as large)", heading, gfx::DT_SINGLELINE);
    y += 30;
    const int32_t formIndex = manager.FindSection("FORM");
    // Falls back to the manager's global colour when the skin has no FORM section.
    const Color backdrop = formIndex >= 0 ? gfx::ColorToRGB(sections[size_t(formIndex)].Color) : manager.GlobalColor();
    for (const TsMaskData* m : glyphs) {
        dc.SetFont(small);
        dc.SetTextColor(gfx::MakeColor(20, 20, 30));
        Rect label{8, y + 4, kLabelWidth - 8, y + 20};
        dc.DrawText(m->SectionName + "." + m->PropertyName, label, gfx::DT_SINGLELINE);
        const gfx::Size cell = manager.StateImageSize(int32_t(m - manager.Records().Masks.data()));
        // At least one state and at most three are drawn, even when ImageCount is 0 or larger than
        // 3.
        const int32_t count = std::clamp<int32_t>(m->ImageCount, 1, 3);
        // 6 pixels before, between and after the cells: three cells 10 wide make a strip of 3 * 16
        // + 6 = 54.
        Bitmap strip(std::max(1, count * (cell.Width + 6) + 6), std::max(1, cell.Height + 6));
        strip.Fill(backdrop);
        for (int32_t state = 0; state < count; ++state)
            DrawSkinImage(strip, {6 + state * (cell.Width + 6), 3}, state, *m, 1);
        gfx::DeviceContext from(&strip);
        const Rect once = Rect::FromSize(kLabelWidth, y + 2, strip.Width(), strip.Height());
        dc.BitBlt(once, from, {0, 0});
        const Rect twice = Rect::FromSize(once.Right + kGap, y + 2, strip.Width() * 2, strip.Height() * 2);
        dc.StretchBlt(twice, from, strip.Bounds());
        y += glyphRowHeight(*m);
    }
    if (menus) {
        dc.SetFont(bold);
        dc.SetTextColor(gfx::MakeColor(20, 20, 30));
        Rect title{8, y + 6, width - 8, y + 26};
        dc.DrawText("Menus: a popup, and the same with the extra line", title, gfx::DT_SINGLELINE);
        y += 30;
        gfx::DeviceContext plain(&plainMenu), extra(&extraMenu);
        dc.BitBlt(Rect::FromSize(kLabelWidth, y, plainMenu.Width(), plainMenu.Height()), plain, {0, 0});
        dc.BitBlt(Rect::FromSize(kLabelWidth + plainMenu.Width() + 4 * kGap, y, extraMenu.Width(), extraMenu.Height()),
                  extra, {0, 0});
    }
    return page;
}

} // namespace vorlin::skin
