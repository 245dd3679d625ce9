/*
 * Turns a drawn skin into the two forms it ships in: a text block with the pictures embedded as
 * hex, and a folder of BMP files with an Options.dat. Both writers walk the sections and masks of
 * the normal-density model; the denser model supplies only its bitmaps, so rectangles are written
 * once, at density 1. For the text block each picture is reduced to a 256-colour palette, encoded
 * as an 8-bit BMP, run-length encoded if it is a dense one, and spelled out in hex. The folder
 * writer passes its bitmaps to the gfx BMP writer and attaches each mask to its section by name.
 */
#include "SkinWriters.h"

#include "platform/gfx/ImageCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <fstream>
#include <sstream>
#include <tuple>

namespace vorlin::tools {

namespace {

// Breaks the line before every 32nd byte, the first included, so the text starts on a line of its
// own after the opening brace and holds at most 64 digits a line. Empty input gives an empty
// string.
std::string Hex(const std::vector<uint8_t>& bytes, const std::string& indent)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 32 == 0)
            out += "\n" + indent;
        // The high half of the byte comes first: 0x4D is written as 4D.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Pascal string quoting, as form text needs it: an apostrophe inside is doubled, so it's becomes
// 'it''s'. Left single, it would end the string early.
std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// "@" and "~": the rectangle in four fields of four characters, then the tail.
std::string At(const char* form, const Rect& r, std::initializer_list<int> tail)
{
    char buffer[96];
    // The width of four is a minimum that pads with blanks: form @ with the rectangle 0, 12, 30,
    // 45 gives "@   0,  12,  30,  45", and a tail of 3 and 1 adds ",3,1".
    std::snprintf(buffer, sizeof buffer, "%s%4d,%4d,%4d,%4d", form, r.Left, r.Top, r.Right, r.Bottom);
    std::string out = buffer;
    for (int v : tail)
        out += "," + std::to_string(v);
    return out;
}

// "^": the rectangle, four margins, count, mask type, stretch, border width.
std::string Caret(const Mask& k)
{
    char buffer[96];
    // The margins go out as left, top, right, bottom, while Mask declares and takes them as left,
    // right, top, bottom. Stretch also comes before border width here, the reverse of the form
    // used for EDIT.
    std::snprintf(buffer, sizeof buffer, "^%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d,%d,%d,%d,%d", k.R.Left, k.R.Top, k.R.Right,
                  k.R.Bottom, k.WL, k.WT, k.WR, k.WB, k.Count, k.MaskType, k.Stretch, k.BorderWidth);
    return buffer;
}

// The five words of a text colour as the folder's five keys (prefix "HOT" for the hot ones).
std::string TextKeys(const std::string& prefix, const std::string& fontColor)
{
    std::istringstream in(fontColor);
    std::vector<std::string> w;
    for (std::string x; in >> x;)
        w.push_back(x);
    // Always leaves exactly five words, as w[0] to w[4] are read below: missing ones become -1 and
    // surplus ones are dropped.
    w.resize(5, "-1");
    return prefix + "FONTCOLOR=" + w[0] + "\n" + prefix + "TCLEFT=" + w[1] + "\n" + prefix + "TCTOP=" + w[2] + "\n"
           + prefix + "TCRIGHT=" + w[3] + "\n" + prefix + "TCBOTTOM=" + w[4] + "\n";
}

// The palette of an 8-bit picture by median cut: the key colour, pure black
// and white (mask values that must stay exact) and up to 253 more colours,
// each the mean of a box of similar colours weighed by use.
std::vector<Color> MedianCutPalette(const std::map<Color, int>& counts)
{
    // These take entries 0 to 2. With at most 253 boxes after them the palette never exceeds 256
    // entries, which is what a one-byte index can reach.
    std::vector<Color> palette = {kKey, RGB(0, 0, 0), RGB(255, 255, 255)};
    using Entry = std::pair<Color, int>;
    std::vector<std::vector<Entry>> boxes(1);
    for (const auto& [c, n] : counts)
        if (c != kKey && c != RGB(0, 0, 0) && c != RGB(255, 255, 255))
            boxes[0].push_back({c, n});
    if (boxes[0].empty())
        return palette;
    auto channel = [](Color c, int k) { return int((c >> (8 * k)) & 0xFF); };
    // Returns the largest spread of the three channels and sets widest to that channel. Red 10 to
    // 50, green 20 to 200 and blue 0 to 30 give 180 and channel 1. On a tie the lower channel
    // stays.
    auto range = [&](const std::vector<Entry>& box, int& widest) {
        int best = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (const Entry& e : box)
                lo = std::min(lo, channel(e.first, k)), hi = std::max(hi, channel(e.first, k));
            if (hi - lo > best)
                best = hi - lo, widest = k;
        }
        return best;
    };
    while (boxes.size() < 253) {
        // Split the box with the widest spread that holds more than one colour.
        size_t pick = boxes.size();
        int pickRange = 0, pickChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int k = 0;
            // A box with a single colour counts as spread 0, so it is never picked and the split
            // below always has at least two entries.
            const int r = boxes[i].size() > 1 ? range(boxes[i], k) : 0;
            if (r > pickRange)
                pick = i, pickRange = r, pickChannel = k;
        }
        // Nothing is left to split. A picture with no more than 253 other colours ends here with
        // one colour in each box, so its colours are kept exactly.
        if (pick == boxes.size())
            break;
        std::vector<Entry>& box = boxes[pick];
        std::sort(box.begin(), box.end(),
                  [&](const Entry& a, const Entry& b) { return channel(a.first, pickChannel) < channel(b.first, pickChannel); });
        long total = 0, half = 0;
        for (const Entry& e : box)
            total += e.second;
        size_t cut = 1;
        // Cuts where the left part first holds half of the pixels, not half of the colours. With
        // uses 5, 1, 1, 1 the total is 8 and the cut stays at 1, as 5 * 2 >= 8. The bound keeps at
        // least one entry on the right.
        for (; cut < box.size() - 1; ++cut) {
            half += box[cut - 1].second;
            if (half * 2 >= total)
                break;
        }
        // Growing boxes may move its elements and leave the reference box dangling, so the left
        // part is shortened through boxes[pick].
        boxes.emplace_back(box.begin() + long(cut), box.end());
        boxes[pick].resize(cut);
    }
    for (const auto& box : boxes) {
        // The weight is added once per colour, at channel 0. Red 10 used three times and red 20
        // used once give 50 / 4 = 12.5, rounded to 13.
        double sum[3] = {0, 0, 0}, weight = 0;
        for (const Entry& e : box)
            for (int k = 0; k < 3; ++k)
                sum[k] += channel(e.first, k) * double(e.second), weight += k == 0 ? e.second : 0;
        palette.push_back(RGB(int(std::lround(sum[0] / weight)), int(std::lround(sum[1] / weight)),
                              int(std::lround(sum[2] / weight))));
    }
    return palette;
}

// One row of palette indices run-length encoded (BMP's RLE8): runs of one
// index as (count, index), stretches of differing ones as literals.
void EncodeRle8Row(const std::vector<uint8_t>& row, std::vector<uint8_t>& out)
{
    // For example, 5 5 5 5 7 8 9 becomes the run 04 05, then the literal 00 03 07 08 09 with a
    // padding 00, then the row end 00 00.
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && run < 255 && row[i + run] == row[i])
            ++run;
        // At the end of the row even one or two pixels go out as a run, since too few are left for
        // a literal.
        if (run >= 3 || i + run == row.size()) {
            out.push_back(uint8_t(run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // A literal up to the next run of three or more (at least three long, as shorter ones are escapes).
        size_t end = i;
        // Stops before three equal indices, because a run stores those in two bytes. The limit of
        // 255 is what the count byte can hold.
        while (end < row.size() && end - i < 255
               && !(end + 2 < row.size() && row[end] == row[end + 1] && row[end] == row[end + 2]))
            ++end;
        // After a zero byte the counts 0, 1 and 2 mean end of row, end of picture and a move. One
        // or two pixels are therefore written as runs of one: 7 8 before 5 5 5 becomes 01 07 01
        // 08.
        if (end - i < 3) {
            for (; i < end; ++i)
                out.push_back(1), out.push_back(row[i]);
            continue;
        }
        out.push_back(0);
        out.push_back(uint8_t(end - i));
        out.insert(out.end(), row.begin() + long(i), row.begin() + long(end));
        // RLE8 literals must fill an even number of bytes; the padding is not part of the count.
        if ((end - i) % 2)
            out.push_back(0);
        i = end;
    }
    out.push_back(0), out.push_back(0); // end of the row
}

// An 8-bit BMP (as the stored skin has always kept its pictures): every
// colour goes to the nearest palette entry, the key colour only to itself.
// Run-length encoded on request (the pictures for dense screens: four times
// the pixels, mostly in runs).
std::vector<uint8_t> EncodeBmp8(const Bitmap& b, bool rle = false)
{
    // How often each colour occurs decides where the boxes are cut and how their means are
    // weighed.
    std::map<Color, int> counts;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            ++counts[b.GetPixel(x, y)];
    const std::vector<Color> palette = MedianCutPalette(counts);
    std::map<Color, uint8_t> index;
    // Remembers the answer for each colour, so the search through the palette runs once per
    // distinct colour and not once per pixel.
    auto nearest = [&](Color c) {
        if (auto it = index.find(c); it != index.end())
            return it->second;
        size_t best = 0;
        long bestDistance = -1;
        for (size_t i = 0; i < palette.size(); ++i) {
            // Key pixels match only the key entry, and other pixels never do, even if they lie
            // close to it or a box mean happens to equal it. Otherwise ordinary pixels could turn
            // into key pixels, or the reverse.
            if ((palette[i] == kKey) != (c == kKey))
                continue;
            long d = 0;
            for (int k = 0; k < 3; ++k) {
                const long v = long((c >> (8 * k)) & 0xFF) - long((palette[i] >> (8 * k)) & 0xFF);
                d += v * v;
            }
            if (bestDistance < 0 || d < bestDistance)
                bestDistance = d, best = i;
        }
        return index[c] = uint8_t(best);
    };
    // Uncompressed BMP rows are padded to a multiple of four bytes: a width of 270 takes 272.
    const int32_t w = b.Width(), h = b.Height(), rowBytes = (w + 3) & ~3;
    std::vector<uint8_t> pixels;
    // Bottom row first, as a BMP with a positive height is stored.
    for (int32_t y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row;
        for (int32_t x = 0; x < w; ++x)
            row.push_back(nearest(b.GetPixel(x, y)));
        if (rle) {
            EncodeRle8Row(row, pixels);
        } else {
            row.resize(size_t(rowBytes), 0);
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }
    if (rle)
        pixels.push_back(0), pixels.push_back(1); // end of the picture
    // File header, info header and a full colour table: 14 + 40 + 1024 = 1078 bytes before the
    // pixels. An uncompressed 270 x 159 picture adds 272 * 159 = 43248, which makes 44326.
    const uint32_t offset = 14 + 40 + 256 * 4, size = offset + uint32_t(pixels.size());
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        // Low byte first, as BMP numbers are little-endian.
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    for (uint32_t v : {size, 0u, offset, 40u, uint32_t(w), uint32_t(h)})
        u32(v);
    u16(1);
    u16(8);
    // Compression 1 is RLE8 and 0 is none. The data size has to be the encoded length, as it
    // cannot be worked out from width and height for RLE.
    for (uint32_t v : {rle ? 1u : 0u, uint32_t(pixels.size()), 3780u, 3780u, 256u, 0u})
        u32(v);
    // The table always has 256 entries, padded with black, because the pixel offset above counts
    // on that. Each entry is stored blue, green, red, zero, while Color keeps red in its lowest
    // byte.
    for (size_t i = 0; i < 256; ++i) {
        const Color c = i < palette.size() ? palette[i] : 0;
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

} // namespace

std::string StoredSkinBlock(const Palette& p, const SkinModel& skin, const SkinModel& denser)
{
    std::ostringstream o;
    const std::string i1 = "  ", i2 = "    ", i3 = "      ", i4 = "        ", i5 = "          ";
    o << i1 << "object sSkinManager1: TsSkinManager\n";
    o << i2 << "InternalSkins = <\n" << i3 << "item\n";
    o << i4 << "Name = " << Quote(p.Name) << "\n";
    o << i4 << "GeneralData = <";
    for (const Section& s : skin.Sections) {
        o << "\n" << i5 << "item";
        // The empty item gets neither name nor parent, and its shadow values are zero, but it
        // still takes its place in the list.
        if (!s.Empty) {
            o << "\n" << i5 << "  SectionName = " << Quote(s.Name);
            if (!s.Parent.empty())
                o << "\n" << i5 << "  ParentClass = " << Quote(s.Parent);
        }
        o << "\n" << i5 << "  Color = " << s.Colour;
        o << "\n" << i5 << "  ShadowBlur = " << (s.Empty ? 0 : 6);
        o << "\n" << i5 << "  ShadowOffset = " << (s.Empty ? 0 : 3);
        o << "\n" << i5 << "  ShadowTransparency = " << (s.Empty ? 0 : 50);
        if (s.Reserved)
            o << "\n" << i5 << "  ReservedBoolean = True";
        o << "\n" << i5 << "  FontColor = " << Quote(s.FontColor);
        o << "\n" << i5 << "  HotFontColor = " << Quote(s.HotFontColor);
        o << "\n" << i5 << "  Transparency = " << s.Transparency;
        o << "\n" << i5 << "  GradientPercent = " << s.GradientPercent;
        // A section without a gradient writes its single blank as a quoted string here, while the
        // folder form leaves the key out.
        o << "\n" << i5 << "  GradientData = " << Quote(s.Gradient);
        if (s.ShowFocus)
            o << "\n" << i5 << "  ShowFocus = True";
        if (s.Fading)
            o << "\n" << i5 << "  FadingEnabled = True";
        o << "\n" << i5 << "  FadingIterations = " << s.FadingIterations;
        o << "\n" << i5 << "  HotColor = " << s.HotColour;
        o << "\n" << i5 << "  HotTransparency = " << s.HotTransparency;
        o << "\n" << i5 << "  HotGradientPercent = " << s.HotGradientPercent;
        o << "\n" << i5 << "  HotGradientData = " << Quote(s.HotGradient);
        o << "\n" << i5 << "end";
    }
    o << ">\n";
    o << i4 << "Images = <";
    for (const Mask& k : skin.Masks) {
        o << "\n" << i5 << "item";
        o << "\n" << i5 << "  SectionName = " << Quote(k.Section);
        // A mask with its own name carries its picture inside its item. The bitmap is always Huge,
        // so in a stored skin only the huge button may have an OwnName.
        if (!k.OwnName.empty()) {
            o << "\n" << i5 << "  Image.Data = {" << Hex(EncodeBmp8(skin.Huge), i5 + "    ") << "}";
            o << "\n" << i5 << "  Image2x.Data = {" << Hex(EncodeBmp8(denser.Huge, true), i5 + "    ") << "}";
            o << "\n" << i5 << "  Name = " << Quote(k.OwnName);
        }
        o << "\n" << i5 << "  PropertyName = " << Quote(k.Property);
        // Coordinates at density 1; for the 2x master the same place is found by doubling them.
        o << "\n" << i5 << "  Left = " << k.R.Left << "\n" << i5 << "  Top = " << k.R.Top;
        o << "\n" << i5 << "  Right = " << k.R.Right << "\n" << i5 << "  Bottom = " << k.R.Bottom;
        o << "\n" << i5 << "  ImageCount = " << k.Count << "\n" << i5 << "  MaskType = " << k.MaskType;
        o << "\n" << i5 << "  BorderWidth = " << k.BorderWidth << "\n" << i5 << "  StretchMode = " << k.Stretch;
        o << "\n" << i5 << "  ImgType = " << k.ImgType;
        o << "\n" << i5 << "  WL = " << k.WL << "\n" << i5 << "  WR = " << k.WR;
        o << "\n" << i5 << "  WT = " << k.WT << "\n" << i5 << "  WB = " << k.WB;
        o << "\n" << i5 << "end";
    }
    o << ">\n";
    o << i4 << "Patterns = <>\n";
    o << i4 << "MasterBitmap.Data = {" << Hex(EncodeBmp8(skin.Master), i4 + "  ") << "}\n";
    // Only the dense pictures are run-length encoded; the normal ones stay uncompressed.
    o << i4 << "MasterBitmap2x.Data = {" << Hex(EncodeBmp8(denser.Master, true), i4 + "  ") << "}\n";
    o << i4 << "Shadow1Color = clBlack\n" << i4 << "Shadow1Offset = 1\n" << i4 << "Shadow1Blur = 1\n";
    o << i4 << "Shadow1Transparency = 50\n" << i4 << "Version = 5.000000000000000000\n";
    o << i4 << "Author = 'Vorlin'\n";
    o << i4 << "Description = " << Quote(p.Description) << "\n";
    o << i3 << "end>\n";
    o << i2 << "SkinDirectory = 'c:\\Skins'\n";
    o << i2 << "SkinName = " << Quote(p.Name) << "\n";
    o << i2 << "SkinInfo = '5'\n";
    o << i1 << "end\n";
    return o.str();
}

void WriteFolderSkin(const std::string& folder, const Palette& p, const SkinModel& skin, const SkinModel& denser)
{
    // The tuples hold pointers, so no bitmap is copied. The file names must agree with those
    // written into Options.dat below, such as close.bmp and speed.bmp.
    for (const auto& [name, at1, at2] : {std::tuple{"master", &skin.Master, &denser.Master},
                                         std::tuple{"close", &skin.Close, &denser.Close},
                                         std::tuple{"speed", &skin.Speed, &denser.Speed},
                                         std::tuple{"buttonhuge", &skin.Huge, &denser.Huge}}) {
        gfx::WriteBmpFile(folder + "/" + name + ".bmp", *at1);
        gfx::WriteBmpFile(folder + "/" + name + "@2x.bmp", *at2);
    }

    std::ostringstream ini;
    ini << "; " << p.Name << ": " << p.Description << "\n";
    ini << "; Drawn by tools/skins (vorlin_make_skins); edit the drawing code, not this file.\n";
    for (const Section& s : skin.Sections) {
        ini << "[" << s.Name << "]\n";
        // These keys describe the whole skin. They must follow the GLOBALINFO header directly,
        // since a key belongs to the section last opened.
        if (s.Name == "GLOBALINFO") {
            ini << "VERSION=5.0\nAUTHOR=Vorlin\nDESCRIPTION=" << p.Description << "\nMASTERBITMAP=master.bmp\n";
            ini << "SHADOW1COLOR=0\nSHADOW1OFFSET=1\nSHADOW1BLUR=2\nSHADOW1TRANSPARENCY=60\n";
        }
        if (!s.Parent.empty())
            ini << "PARENTCLASS=" << s.Parent << "\n";
        ini << "COLOR=" << s.Colour << "\nHOTCOLOR=" << s.HotColour << "\n";
        ini << "TRANSPARENCY=" << s.Transparency << "\nHOTTRANSPARENCY=" << s.HotTransparency << "\n";
        ini << "GRADIENTPERCENT=" << s.GradientPercent << "\nHOTGRADIENTPERCENT=" << s.HotGradientPercent << "\n";
        // A single blank is the default in Section and stands for no gradient.
        if (s.Gradient != " ")
            ini << "GRADIENTDATA=" << s.Gradient << "\n";
        if (s.HotGradient != " ")
            ini << "HOTGRADIENTDATA=" << s.HotGradient << "\n";
        ini << TextKeys("", s.FontColor) << TextKeys("HOT", s.HotFontColor);
        if (s.Fading)
            ini << "FADINGENABLED=TRUE\nFADINGITERATIONS=" << s.FadingIterations << "\n";
        if (s.Reserved)
            ini << "RESERVEDBOOLEAN=TRUE\n";
        if (s.ShowFocus)
            ini << "SHOWFOCUS=TRUE\n";
        // Masks are written under the section they name, in model order. A mask whose section is
        // not in the list would never reach the file.
        for (const Mask& k : skin.Masks) {
            if (k.Section != s.Name)
                continue;
            ini << k.Property << "=";
            // The forms for the huge button, the close face and the speed button are fixed text. A
            // change to the count, margins or other values of those masks in the design has to be
            // repeated here. The remaining forms take their numbers from the mask, chosen by
            // section first and by image type after that.
            if (k.Section == "BUTTON_HUGE")
                ini << "!buttonhuge.bmp!3!1!0!32!32!32!32";
            else if (k.Section == "GLOBALINFO" && k.Property == "BICONCLOSE")
                ini << "!close.bmp!3!1!2";
            else if (k.Section == "SPEEDBUTTON")
                ini << "speed.bmp";
            else if (k.Section == "EDIT")
                ini << "#(" << k.R.Left << "," << k.R.Top << "," << k.R.Right << "," << k.R.Bottom << ") (" << k.Count << ","
                    << k.MaskType << "," << k.BorderWidth << "," << k.Stretch << ")";
            else if (k.Section == "GROUPBOX")
                ini << "#(" << k.R.Left << " " << k.R.Top << " " << k.R.Right << " " << k.R.Bottom << ") (" << k.Count << " "
                    << k.MaskType << " " << k.BorderWidth << ")";
            else if (std::string(k.ImgType) == "itisaGlyph")
                ini << At("@", k.R, {k.Count, k.MaskType});
            else if (std::string(k.ImgType) == "itisaTexture")
                ini << At("~", k.R, {}) << ", 0," << k.MaskType;
            else
                ini << Caret(k);
            ini << "\n";
        }
    }
    // Binary mode keeps the line ends as plain \n on Windows too, so the file is the same wherever
    // it is made.
    std::ofstream(folder + "/Options.dat", std::ios::binary) << ini.str();
}

} // namespace vorlin::tools
