// Message numbers, notification codes and the constants of their
// parameters (classic values).
#pragma once

#include "platform/display/KeyCodes.h"
#include "platform/win/WinTypes.h"

namespace vorlin::win {

using namespace vorlin::display; // VK_* codes

// Gives names to the message numbers, hit-test codes, scroll requests and flag bits that the
// windowing code and its callers exchange. The numbers are those of the classic Win32 API, so code
// written against that API compiles with the same values; a changed value breaks each place that
// relies on number order, gaps or bits. Values are unique within one group only: SB_HORZ,
// SB_LINEUP, SIZE_RESTORED and HTNOWHERE are all 0, so a constant has meaning only with the
// message or parameter it belongs to. Message numbers are ordered by range: system messages below
// WM_USER, control messages from there, private ones from WM_APP, and registered names on top.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
// The low word of WParam holds one of the WA_ states below.
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// FindPaintMessage makes this message up from the window's pending state, so it comes back until
// the window has been validated.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
// BeginPaint sends this with the drawing context in WParam. An answer of 0 means the background
// was not erased, and BeginPaint then sets fErase for the painter.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_FONTCHANGE = 0x001D;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
// WM_CONTEXTMENU's point when the keyboard asked (Shift+F10, the Menu key).
inline constexpr intptr_t kContextMenuByKey = -1;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// The non-client mouse block runs parallel to the client block at a fixed distance of 0x160:
// WM_NCLBUTTONDOWN 0x00A1 + 0x160 = WM_LBUTTONDOWN 0x0201. WParam carries a hit-test code here,
// not the MK_ key state.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// The system key messages sit 4 above their plain partners: 0x0100 becomes 0x0104, and WM_CHAR
// 0x0102 becomes WM_SYSCHAR 0x0106.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_COMMAND = 0x0111;
// WParam must be masked with 0xFFF0 before it is compared with the SC_ values, because its low
// four bits carry extra data.
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_UPDATEUISTATE = 0x0128;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Unlike the button messages before it, the wheel message gives the pointer position in screen
// coordinates.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
// Hover and leave interleave: the non-client number is even and the client one is the next odd
// number, so the 0x160 distance of the other mouse messages does not hold here.
inline constexpr UINT WM_NCMOUSEHOVER = 0x02A0;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
inline constexpr UINT WM_THEMECHANGED = 0x031A;
inline constexpr UINT WM_GETTITLEBARINFOEX = 0x033F;
// Numbers from here to 0x7FFF belong to the window class that receives them, so the same number
// can mean different things to two classes. LVM_SCROLL (0x1014) lies in this range and makes sense
// to a list view only.
inline constexpr UINT WM_USER = 0x0400;
// Private numbers of the application run from here to 0xBFFF. Both SM_CORVCMD and CM_BASE fall
// inside.
inline constexpr UINT WM_APP = 0x8000;
// Control messages that the skinned frames watch.
inline constexpr UINT EM_REPLACESEL = 0x00C2;
// Lies below WM_USER, in the system's own range, so the number does not clash with class-private
// messages.
inline constexpr UINT LB_ADDSTRING = 0x0180;
// List view: scroll by dx (WParam) and dy (LParam): pixels in report view
// (vertically whole rows), lines of the bar in the other views.
inline constexpr UINT LVM_SCROLL = 0x1014;

// Private message ranges: the framework's notifications start at CM_BASE;
// the skin engine's broadcast is SM_CORVCMD; registered names from 0xC000.
inline constexpr UINT CM_BASE = 0xB000;
// Stands 0x0F00 (3840) numbers below CM_BASE, so the two private ranges stay apart.
inline constexpr UINT SM_CORVCMD = 0xA100;
// Private numbers have to stay below this value. From CM_BASE that leaves 0x1000 (4096) numbers,
// and one beyond them could equal a registered message.
inline constexpr UINT kFirstRegisteredMessage = 0xC000;

// System commands (the low four bits carry extra data).
inline constexpr uint32_t SC_SIZE = 0xF000;
// Example of the mask: 0xF012 & 0xFFF0 = 0xF010, so a move that was started from the caption still
// compares equal to SC_MOVE.
inline constexpr uint32_t SC_MOVE = 0xF010;
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_NEXTWINDOW = 0xF040;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_KEYMENU = 0xF100;
inline constexpr uint32_t SC_RESTORE = 0xF120;
inline constexpr uint32_t SC_CONTEXTHELP = 0xF180;
// A test for exactly this value has to come before the low bits are masked off, since afterwards
// it is the same as SC_MOVE.
inline constexpr uint32_t SC_DRAGMOVE = 0xF012; // move by caption: SC_MOVE | HTCAPTION

// Hit-test codes.
inline constexpr int32_t HTERROR = -2;
// The codes are signed because of the two negative ones. A code taken from the low word of a
// parameter must be sign-extended, or 0xFFFF reads as 65535 and not as -1.
inline constexpr int32_t HTTRANSPARENT = -1;
inline constexpr int32_t HTNOWHERE = 0;
inline constexpr int32_t HTCLIENT = 1;
inline constexpr int32_t HTCAPTION = 2;
inline constexpr int32_t HTSYSMENU = 3;
inline constexpr int32_t HTGROWBOX = 4;
// Same value as HTGROWBOX, so one switch cannot have a case for both names.
inline constexpr int32_t HTSIZE = 4;
inline constexpr int32_t HTMENU = 5;
inline constexpr int32_t HTHSCROLL = 6;
inline constexpr int32_t HTVSCROLL = 7;
inline constexpr int32_t HTMINBUTTON = 8;
inline constexpr int32_t HTMAXBUTTON = 9;
// The eight sizing codes from here to HTBOTTOMRIGHT are consecutive and in the same order as the
// WMSZ_ edges, 9 apart: HTLEFT 10 matches WMSZ_LEFT 1, and HTBOTTOMRIGHT 17 matches
// WMSZ_BOTTOMRIGHT 8.
inline constexpr int32_t HTLEFT = 10;
inline constexpr int32_t HTRIGHT = 11;
inline constexpr int32_t HTTOP = 12;
inline constexpr int32_t HTTOPLEFT = 13;
inline constexpr int32_t HTTOPRIGHT = 14;
inline constexpr int32_t HTBOTTOM = 15;
inline constexpr int32_t HTBOTTOMLEFT = 16;
inline constexpr int32_t HTBOTTOMRIGHT = 17;
// DefaultHitTest answers this for the frame of a window that cannot be sized, which includes a
// maximized one.
inline constexpr int32_t HTBORDER = 18;
inline constexpr int32_t HTCLOSE = 20;
inline constexpr int32_t HTHELP = 21;

// WM_SIZE kinds, WM_ACTIVATE states, WM_MOUSEACTIVATE answers, WM_SIZING edges.
inline constexpr uint32_t SIZE_RESTORED = 0;
inline constexpr uint32_t SIZE_MINIMIZED = 1;
inline constexpr uint32_t SIZE_MAXIMIZED = 2;
inline constexpr uint32_t WA_INACTIVE = 0;
inline constexpr uint32_t WA_ACTIVE = 1;
inline constexpr uint32_t WA_CLICKACTIVE = 2;
inline constexpr uint32_t MA_ACTIVATE = 1;
// The two answers with EAT also drop the mouse message, so the click activates, or does not,
// without reaching the window's content.
inline constexpr uint32_t MA_ACTIVATEANDEAT = 2;
inline constexpr uint32_t MA_NOACTIVATE = 3;
inline constexpr uint32_t MA_NOACTIVATEANDEAT = 4;
// A corner is the sum of its two edges: top 3 + left 1 = WMSZ_TOPLEFT 4, and bottom 6 + right 2 =
// WMSZ_BOTTOMRIGHT 8.
inline constexpr uint32_t WMSZ_LEFT = 1;
inline constexpr uint32_t WMSZ_RIGHT = 2;
inline constexpr uint32_t WMSZ_TOP = 3;
inline constexpr uint32_t WMSZ_TOPLEFT = 4;
inline constexpr uint32_t WMSZ_TOPRIGHT = 5;
inline constexpr uint32_t WMSZ_BOTTOM = 6;
inline constexpr uint32_t WMSZ_BOTTOMLEFT = 7;
inline constexpr uint32_t WMSZ_BOTTOMRIGHT = 8;

// Mouse key state in the first parameter of client mouse messages.
inline constexpr uint32_t MK_LBUTTON = 0x1;
inline constexpr uint32_t MK_RBUTTON = 0x2;
inline constexpr uint32_t MK_SHIFT = 0x4;
inline constexpr uint32_t MK_CONTROL = 0x8;
inline constexpr uint32_t MK_MBUTTON = 0x10;

// Scroll bars: bars, requests, information masks, enable flags, objects, states.
inline constexpr int32_t SB_HORZ = 0;
inline constexpr int32_t SB_VERT = 1;
inline constexpr int32_t SB_CTL = 2;
// A selector of its own and not a bit mask: SB_HORZ | SB_VERT would give 1, which is SB_VERT.
inline constexpr int32_t SB_BOTH = 3;
// The requests serve both directions, so up also means left and down also means right.
inline constexpr uint32_t SB_LINEUP = 0;
inline constexpr uint32_t SB_LINEDOWN = 1;
inline constexpr uint32_t SB_PAGEUP = 2;
inline constexpr uint32_t SB_PAGEDOWN = 3;
inline constexpr uint32_t SB_THUMBPOSITION = 4;
// Sent repeatedly while the thumb is dragged, whereas SB_THUMBPOSITION reports the place where it
// was let go. Both carry just 16 bits of position in the message; longer ranges need SIF_TRACKPOS.
inline constexpr uint32_t SB_THUMBTRACK = 5;
inline constexpr uint32_t SB_TOP = 6;
inline constexpr uint32_t SB_BOTTOM = 7;
inline constexpr uint32_t SB_ENDSCROLL = 8;
inline constexpr uint32_t SIF_RANGE = 0x1;
inline constexpr uint32_t SIF_PAGE = 0x2;
inline constexpr uint32_t SIF_POS = 0x4;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x8;
inline constexpr uint32_t SIF_TRACKPOS = 0x10;
// Comes to 0x17. SIF_DISABLENOSCROLL is left out because it selects a behaviour and names no field
// to read or write.
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
inline constexpr uint32_t ESB_ENABLE_BOTH = 0;
inline constexpr uint32_t ESB_DISABLE_LTUP = 1;
inline constexpr uint32_t ESB_DISABLE_RTDN = 2;
// Equals ESB_DISABLE_LTUP | ESB_DISABLE_RTDN, so each arrow can be tested by its bit.
inline constexpr uint32_t ESB_DISABLE_BOTH = 3;
inline constexpr int32_t OBJID_CLIENT = -4;
inline constexpr int32_t OBJID_VSCROLL = -5;
inline constexpr int32_t OBJID_HSCROLL = -6;
inline constexpr uint32_t STATE_SYSTEM_UNAVAILABLE = 0x1;
inline constexpr uint32_t STATE_SYSTEM_PRESSED = 0x8;
inline constexpr uint32_t STATE_SYSTEM_INVISIBLE = 0x8000;
inline constexpr uint32_t STATE_SYSTEM_OFFSCREEN = 0x10000;

// Painting: RedrawWindow flags, WM_PRINT flags.
inline constexpr uint32_t RDW_INVALIDATE = 0x0001;
inline constexpr uint32_t RDW_INTERNALPAINT = 0x0002;
inline constexpr uint32_t RDW_ERASE = 0x0004;
inline constexpr uint32_t RDW_VALIDATE = 0x0008;
inline constexpr uint32_t RDW_NOINTERNALPAINT = 0x0010;
inline constexpr uint32_t RDW_NOERASE = 0x0020;
inline constexpr uint32_t RDW_NOCHILDREN = 0x0040;
// Wins over RDW_NOCHILDREN when both are set. With neither of them, the window's WS_CLIPCHILDREN
// style decides whether children are included.
inline constexpr uint32_t RDW_ALLCHILDREN = 0x0080;
inline constexpr uint32_t RDW_UPDATENOW = 0x0100;
// RedrawWindow treats this like RDW_UPDATENOW: pending windows are painted in full and presented.
inline constexpr uint32_t RDW_ERASENOW = 0x0200;
inline constexpr uint32_t RDW_FRAME = 0x0400;
inline constexpr uint32_t RDW_NOFRAME = 0x0800;
inline constexpr uint32_t PRF_CHECKVISIBLE = 0x1;
inline constexpr uint32_t PRF_NONCLIENT = 0x2;
inline constexpr uint32_t PRF_CLIENT = 0x4;
inline constexpr uint32_t PRF_ERASEBKGND = 0x8;
inline constexpr uint32_t PRF_CHILDREN = 0x10;
inline constexpr uint32_t PRF_OWNED = 0x20;

// Mouse tracking.
inline constexpr uint32_t TME_HOVER = 0x1;
inline constexpr uint32_t TME_LEAVE = 0x2;
inline constexpr uint32_t TME_NONCLIENT = 0x10;
inline constexpr uint32_t TME_QUERY = 0x40000000;
// The top bit is set, so the flags have to stay unsigned.
inline constexpr uint32_t TME_CANCEL = 0x80000000;

// Cursor shapes.
inline constexpr uint32_t IDC_ARROW = 32512;
inline constexpr uint32_t IDC_IBEAM = 32513;
inline constexpr uint32_t IDC_WAIT = 32514;
inline constexpr uint32_t IDC_CROSS = 32515;
inline constexpr uint32_t IDC_SIZENWSE = 32642;
inline constexpr uint32_t IDC_SIZENESW = 32643;
inline constexpr uint32_t IDC_SIZEWE = 32644;
inline constexpr uint32_t IDC_SIZENS = 32645;
inline constexpr uint32_t IDC_SIZEALL = 32646;
inline constexpr uint32_t IDC_NO = 32648;
inline constexpr uint32_t IDC_HAND = 32649;
inline constexpr uint32_t IDC_APPSTARTING = 32650;

// WM_PARENTNOTIFY and WM_SETFONT helpers.
inline constexpr uint32_t ICON_SMALL = 0;
inline constexpr uint32_t ICON_BIG = 1;

} // namespace vorlin::win
