// Window and class styles, positioning and show commands, system metrics
// and parameter indexes (classic values).
#pragma once

#include <cstdint>

namespace vorlin::win {

// Gives the window code its numeric vocabulary: bits to be combined in style words and call flags,
// and plain indexes and commands to be compared whole. The values match the classic Windows API,
// so they must not be renumbered. Several names share a value, and which meaning applies depends
// on the kind of window or on the call. This one is zero, so it cannot be tested with a bit mask.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
// Same bit as WS_MAXIMIZEBOX. Classic usage reads it as a tab stop on controls in a dialog and as
// a maximize box on windows with a caption.
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
// Shares its bit with WS_MINIMIZEBOX in the same way: on a control it starts a group.
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
// Two bits, WS_BORDER | WS_DLGFRAME. Test it with (style & WS_CAPTION) == WS_CAPTION, or a window
// with only a border will seem to have a caption.
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
// Uses the top bit, so styles must be held unsigned; a signed 32-bit value would turn negative.
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Extended styles live in a separate word, read with GWL_EXSTYLE. Their bits overlap those of the
// WS_ styles above, so the two sets must not be mixed.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr uint32_t WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr uint32_t WS_EX_RIGHT = 0x00001000;
inline constexpr uint32_t WS_EX_RTLREADING = 0x00002000;
inline constexpr uint32_t WS_EX_LEFTSCROLLBAR = 0x00004000;
inline constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr uint32_t WS_EX_STATICEDGE = 0x00020000;
inline constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;
inline constexpr uint32_t WS_EX_LAYERED = 0x00080000;

// Class styles are a third set of bits: they go in WNDCLASS::style and apply to every window of
// the class.
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
inline constexpr uint32_t CS_SAVEBITS = 0x0800;
inline constexpr uint32_t CS_DROPSHADOW = 0x00020000;

// Window data indexes.
inline constexpr int32_t GWL_WNDPROC = -4;
// The predefined fields have negative indexes because, in the classic API, offsets from zero up
// address a window's extra bytes.
inline constexpr int32_t GWL_ID = -12;
inline constexpr int32_t GWL_STYLE = -16;
inline constexpr int32_t GWL_EXSTYLE = -20;
inline constexpr int32_t GWL_USERDATA = -21;

// Most of these flags switch something off: with SWP_NOSIZE the size passed to SetWindowPos is
// ignored. A call with no flags therefore moves, resizes and reorders the window.
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOREDRAW = 0x0008;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
// Asks for the frame to be worked out again even though the size stays the same, as is needed
// after a change of style bits.
inline constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
inline constexpr uint32_t SWP_NOCOPYBITS = 0x0100;
inline constexpr uint32_t SWP_NOOWNERZORDER = 0x0200;
inline constexpr uint32_t SWP_NOSENDCHANGING = 0x0400;

// Special z-order positions for SetWindowPos.
inline constexpr uint32_t kInsertTop = 0;
inline constexpr uint32_t kInsertBottom = 1;
// The classic handle values -1 and -2 written as unsigned 32-bit numbers.
inline constexpr uint32_t kInsertTopmost = 0xFFFFFFFF;
inline constexpr uint32_t kInsertNoTopmost = 0xFFFFFFFE;

inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOWMINIMIZED = 2;
inline constexpr int32_t SW_MAXIMIZE = 3;
// The same command as SW_MAXIMIZE, so a switch cannot have a case for both.
inline constexpr int32_t SW_SHOWMAXIMIZED = 3;
inline constexpr int32_t SW_SHOWNOACTIVATE = 4;
inline constexpr int32_t SW_SHOW = 5;
inline constexpr int32_t SW_MINIMIZE = 6;
inline constexpr int32_t SW_SHOWMINNOACTIVE = 7;
// Shows the window in its current state without activating it, unlike SW_SHOW.
inline constexpr int32_t SW_SHOWNA = 8;
inline constexpr int32_t SW_RESTORE = 9;

// GetWindow relations.
inline constexpr uint32_t GW_HWNDFIRST = 0;
inline constexpr uint32_t GW_HWNDLAST = 1;
inline constexpr uint32_t GW_HWNDNEXT = 2;
inline constexpr uint32_t GW_HWNDPREV = 3;
inline constexpr uint32_t GW_OWNER = 4;
inline constexpr uint32_t GW_CHILD = 5;

// These are indexes for GetSystemMetrics, not sizes in pixels. CX names a width and CY a height.
inline constexpr int32_t SM_CXSCREEN = 0;
inline constexpr int32_t SM_CYSCREEN = 1;
inline constexpr int32_t SM_CXVSCROLL = 2;
inline constexpr int32_t SM_CYHSCROLL = 3;
inline constexpr int32_t SM_CYCAPTION = 4;
inline constexpr int32_t SM_CXBORDER = 5;
inline constexpr int32_t SM_CYBORDER = 6;
inline constexpr int32_t SM_CXDLGFRAME = 7;
// Another name for SM_CXDLGFRAME. The same pairing holds for the CY value and for SM_CXFRAME with
// SM_CXSIZEFRAME.
inline constexpr int32_t SM_CXFIXEDFRAME = 7;
inline constexpr int32_t SM_CYDLGFRAME = 8;
inline constexpr int32_t SM_CYFIXEDFRAME = 8;
inline constexpr int32_t SM_CYVTHUMB = 9;
inline constexpr int32_t SM_CXHTHUMB = 10;
inline constexpr int32_t SM_CXICON = 11;
inline constexpr int32_t SM_CYICON = 12;
inline constexpr int32_t SM_CYMENU = 15;
inline constexpr int32_t SM_CXFULLSCREEN = 16;
inline constexpr int32_t SM_CYFULLSCREEN = 17;
// The height of the arrow on a vertical bar, not to be confused with SM_CXVSCROLL, the width of
// that bar.
inline constexpr int32_t SM_CYVSCROLL = 20;
inline constexpr int32_t SM_CXHSCROLL = 21;
inline constexpr int32_t SM_CXMIN = 28;
inline constexpr int32_t SM_CYMIN = 29;
inline constexpr int32_t SM_CXSIZE = 30;
inline constexpr int32_t SM_CYSIZE = 31;
inline constexpr int32_t SM_CXFRAME = 32;
inline constexpr int32_t SM_CXSIZEFRAME = 32;
inline constexpr int32_t SM_CYFRAME = 33;
inline constexpr int32_t SM_CYSIZEFRAME = 33;
inline constexpr int32_t SM_CXMINTRACK = 34;
inline constexpr int32_t SM_CYMINTRACK = 35;
inline constexpr int32_t SM_CXDOUBLECLK = 36;
inline constexpr int32_t SM_CYDOUBLECLK = 37;
inline constexpr int32_t SM_CXEDGE = 45;
inline constexpr int32_t SM_CYEDGE = 46;
inline constexpr int32_t SM_CXSMICON = 49;
inline constexpr int32_t SM_CYSMICON = 50;
inline constexpr int32_t SM_CYSMCAPTION = 51;
inline constexpr int32_t SM_CXSMSIZE = 52;
inline constexpr int32_t SM_CYSMSIZE = 53;
inline constexpr int32_t SM_CXMENUSIZE = 54;
inline constexpr int32_t SM_CYMENUSIZE = 55;
inline constexpr int32_t SM_CXMAXTRACK = 59;
inline constexpr int32_t SM_CYMAXTRACK = 60;
inline constexpr int32_t SM_CXMAXIMIZED = 61;
inline constexpr int32_t SM_CYMAXIMIZED = 62;
inline constexpr int32_t SM_CXDRAG = 68;
inline constexpr int32_t SM_CYDRAG = 69;
inline constexpr int32_t SM_CXMENUCHECK = 71;
inline constexpr int32_t SM_CYMENUCHECK = 72;
inline constexpr int32_t SM_CXFOCUSBORDER = 83;
inline constexpr int32_t SM_CYFOCUSBORDER = 84;

// These belong to SystemParametersInfo and are counted separately from the SM_ indexes.
inline constexpr uint32_t SPI_GETNONCLIENTMETRICS = 0x0029;
inline constexpr uint32_t SPI_GETWORKAREA = 0x0030;

} // namespace vorlin::win
