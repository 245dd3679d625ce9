// The shipped skins drawn from a palette: one design, three palettes. The
// design knows every section the program paints and every picture the
// engine asks for; the palette says what colour each role has.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace vorlin::tools {

struct Palette {
    std::string Name, Description;
    Color Background;    // the window and dialogs
    Color Surface;       // panels, bars, menus, scroll tracks
    Color Raised;        // buttons and other faces that can be pressed
    Color Hover;         // a face under the mouse (buttons, tabs, tool and scroll buttons)
    Color Border;        // frames and separators
    Color Text;          // text on the background, surfaces and raised faces
    Color MutedText;     // inactive captions and secondary text
    Color Accent;        // focus rings, hot rims, marks, progress
    Color Link;          // link text (the web buttons)
    Color Selection;     // selected menu items and tabs
    Color SelectionText; // text on the selection
    Color Danger;        // the close button under the mouse
    Color Field;         // edits and lists
    Color FieldText;     // text in them
    Color Title;         // the active caption
    Color TitleText;     // its text
    double Radius;       // corner radius of buttons
    double Frame;        // width of frames and rings (2 for high contrast)
    double Shade;        // strength of the soft vertical gradients (0: flat)
};

// A picture of the skin: its place in the master bitmap (or its own image).
struct Mask {
    Mask(std::string section, std::string property, Rect r, int count = 1, int maskType = 0, int borderWidth = 0,
         int stretch = 0, const char* imgType = "itisaBorder", int wl = 0, int wr = 0, int wt = 0, int wb = 0)
        : Section(std::move(section)), Property(std::move(property)), R(r), Count(count), MaskType(maskType),
          BorderWidth(borderWidth), Stretch(stretch), ImgType(imgType), WL(wl), WR(wr), WT(wt), WB(wb)
    {
    }
    std::string Section, Property;
    Rect R;
    int Count, MaskType, BorderWidth, Stretch;
    const char* ImgType;
    int WL, WR, WT, WB;
    std::string OwnName; // the file of an own image
};

struct Section {
    std::string Name, Parent;
    Color Colour = 0, HotColour = 0;
    int Transparency = 0, HotTransparency = 0;
    int GradientPercent = 0, HotGradientPercent = 0;
    std::string Gradient = " ", HotGradient = " ";
    std::string FontColor = "0 -1 -1 -1 -1", HotFontColor = "0 -1 -1 -1 -1";
    bool Fading = false;
    int FadingIterations = 0;
    bool Reserved = false;
    bool ShowFocus = false;
    bool Empty = false; // the stored skin's last, unnamed item
};

struct SkinModel {
    Bitmap Master;
    std::vector<Mask> Masks;
    std::vector<Section> Sections;
    // Own images: the huge button, and for folder skins the close face and
    // the speed button (drawn as files of their own).
    Bitmap Huge, Close, Speed;
};

// The stored skin keeps the layout its readers know: a 270 x 159 master,
// 63 sections and 81 masks, the telling rows at their places. Folder
// skins get the same pictures and sections plus what the stored skin lacks
// (the combo box button). At density 2 every picture is drawn again at twice
// the pixels, laid out as at 1 (a mask's rectangle doubled is its place).
SkinModel DrawSkin(const Palette& p, bool stored, int density = 1);

} // namespace vorlin::tools
