/*
 * Turns a skin kept as a folder of loose files into the masks, patterns and section values of a
 * TsSkinRecords. ReadOptions splits an options file into sections, and the loaders walk their
 * key=value lines, finding pictures through ResolveSkinFile. LoadFolderMasks clears the masks and
 * sets the master bitmap, so it has to run before LoadFolderPatterns, which adds small textures to
 * the same list, and before LoadCommonMasks, which looks at that bitmap. The LoadCommon functions
 * only append, and LoadCommonSections finds parents among the records already loaded.
 */
#include "skin/core/sSkinFolder.h"
#include "platform/i18n/Translate.h"

#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"
#include "platform/win/Window.h"
#include "skin/core/sScaledSkin.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace vorlin::skin {

namespace fs = std::filesystem;

namespace {

// Only the first '=' splits a line, so later ones stay in the value. A line without one is all key
// and has an empty value.
std::string Key(const std::string& line) { return line.substr(0, line.find('=')); }
std::string Value(const std::string& line)
{
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// A picture named in the skin; a missing or unreadable file is skipped (none).
std::shared_ptr<Bitmap> LoadPicture(const std::string& folder, const std::string& name,
                                    Bitmap (*read)(const std::string&))
{
    // An empty name also ends here as an empty path, so callers can pass on an absent entry
    // unchecked.
    const fs::path file = ResolveSkinFile(folder, name);
    if (file.empty())
        return nullptr;
    try {
        return std::make_shared<Bitmap>(read(file.string()));
    } catch (const gfx::GfxError&) {
        // Only GfxError counts as unreadable; other exceptions go on to the caller.
        return nullptr;
    }
}

std::shared_ptr<Bitmap> LoadBmp(const std::string& folder, const std::string& name)
{
    return LoadPicture(folder, name, gfx::ReadBmpFile);
}

std::shared_ptr<Bitmap> LoadJpeg(const std::string& folder, const std::string& name)
{
    return LoadPicture(folder, name, gfx::ReadJpegFile);
}

// Characters from (1-based) position, as many as count, as a strict number.
int32_t NumberAt(const std::string& value, size_t position, size_t count)
{
    // substr would throw for a start past the end, so a value that is too short hands StrToInt an
    // empty string instead.
    return StrToInt(position - 1 < value.size() ? value.substr(position - 1, count) : std::string());
}

TsMaskData NewMask(const std::string& section, const std::string& property, const TsSkinManager* manager)
{
    TsMaskData m;
    m.SectionName = section;
    m.PropertyName = property;
    m.Manager = manager;
    return m;
}

// The own image of a mask and, on screens that take them, its denser sibling.
void SetOwnImage(TsMaskData& m, std::shared_ptr<Bitmap> image, const std::string& folder, const std::string& file)
{
    // image must not be null and must already have its final pixel format, because the denser
    // picture is converted to match it. Without a denser file the mask simply has no second image.
    m.OwnImage = std::move(image);
    m.R = {0, 0, m.OwnImage->Width(), m.OwnImage->Height()};
    if (!WantsDenserPictures(win::GetScale()))
        return;
    if (std::shared_ptr<Bitmap> denser = LoadBmp(folder, DenserFileName(file))) {
        denser->SetFormat(m.OwnImage->Format());
        m.OwnImage2x = std::move(denser);
    }
}

// "!file!count!masktype!imgtype[!WL!WT!WR!WB]"
bool OwnImageForm(TsMaskData& m, const std::string& value, const std::string& folder)
{
    // In "!BTN.BMP!3!1!0!4!4!4!4" the words are the file, count 3, mask type 1, image type 0 and
    // four margins of 4.
    const std::string file = NthWord(1, value, "!");
    if (UpperCase(file).find(".BMP") == std::string::npos)
        return false;
    const int32_t words = WordCount(value, "!");
    const int32_t count = StrToInt(NthWord(2, value, "!"));
    const int32_t maskType = StrToInt(NthWord(3, value, "!"));
    const int32_t imgType = StrToInt(NthWord(4, value, "!"));
    std::array<int32_t, 4> margins{};
    // A fifth word announces margins, and then all four are read.
    if (words >= 5)
        for (int32_t i = 0; i < 4; ++i)
            margins[size_t(i)] = StrToInt(NthWord(5 + i, value, "!"));
    std::shared_ptr<Bitmap> image = LoadBmp(folder, file);
    if (!image || image->Width() < 1)
        return false;
    // Textures keep the pixel format they were read with. The conversion has to come before
    // SetOwnImage, which gives this format to the denser picture too.
    if (imgType != int32_t(TcvImgType::itisaTexture))
        image->SetFormat(gfx::PixelFormat::Bpp24);
    SetOwnImage(m, std::move(image), folder, file);
    m.ImageCount = int16_t(count);
    m.MaskType = MaskTypeFrom(maskType);
    m.ImgType = TcvImgType(std::clamp(imgType, 0, 2));
    if (words < 5) {
        // Without stored margins they are computed, once image, count and types are in place.
        ComputeMargins(m);
    } else {
        m.WL = int16_t(margins[0]);
        m.WT = int16_t(margins[1]);
        m.WR = int16_t(margins[2]);
        m.WB = int16_t(margins[3]);
    }
    return true;
}

// Four-character fields start at positions 2, 7, 12 and 17, with the marker at 1; the separators
// at 6, 11 and 16 are not looked at. "@1000,1010,1020,1030" gives {1000, 1010, 1020, 1030}.
Rect FixedRect(const std::string& value)
{
    return {NumberAt(value, 2, 4), NumberAt(value, 7, 4), NumberAt(value, 12, 4), NumberAt(value, 17, 4)};
}

// "#(L T R B) (count masktype borderwidth stretch)", numbers separated by blanks or commas.
bool HashForm(TsMaskData& m, const std::string& value)
{
    if (value.size() < 2 || value[0] != '#')
        return false;
    const size_t open1 = value.find('('), close1 = value.find(')', open1 == std::string::npos ? 0 : open1);
    const size_t open2 = close1 == std::string::npos ? std::string::npos : value.find('(', close1);
    const size_t close2 = open2 == std::string::npos ? std::string::npos : value.find(')', open2);
    // The bracket has to follow '#' directly. A value without this shape is merely no mask; one
    // that has the shape but too few numbers throws below.
    if (open1 != 1 || close2 == std::string::npos)
        return false;
    auto numbers = [&](size_t from, size_t to) {
        const std::string group = value.substr(from + 1, to - from - 1);
        std::vector<int32_t> out;
        for (int32_t i = 1; i <= WordCount(group, " ,"); ++i)
            out.push_back(StrToInt(NthWord(i, group, " ,")));
        return out;
    };
    // For "#(0 0 90 20) (3 1)" place is 0, 0, 90, 20 and form is 3, 1. That makes three images
    // with mask type 1, and the absent entries give border width 0 and stretch mode 1.
    const std::vector<int32_t> place = numbers(open1, close1), form = numbers(open2, close2);
    if (place.size() < 4 || form.empty())
        throw ConvertError("'" + value + "' is not a valid mask description");
    m.R = {place[0], place[1], place[2], place[3]};
    m.ImageCount = int16_t(std::max(1, form[0]));
    m.MaskType = int16_t(form.size() > 1 ? std::max(0, form[1]) : 0);
    m.BorderWidth = int16_t(form.size() > 2 ? std::max(0, form[2]) : 0);
    m.StretchMode = int16_t(form.size() > 3 ? form[3] : 1);
    m.ImgType = TcvImgType::itisaBorder;
    // The comparison is case-sensitive, so both callers upper-case the property name of a '#'
    // value before it gets here.
    if (m.PropertyName == "PATTERN" || m.PropertyName == "HOTPATTERN") {
        m.ImgType = TcvImgType::itisaTexture;
        m.StretchMode = 0;
    }
    SettleMargins(m);
    return true;
}

// A file name with ".BMP": an own border image of three states with a mask row.
bool BmpNameForm(TsMaskData& m, const std::string& value, const std::string& folder)
{
    // The whole value is the file name; its upper-cased form is matched by the search without
    // regard to case in ResolveSkinFile.
    std::shared_ptr<Bitmap> image = LoadBmp(folder, UpperCase(value));
    if (!image || image->Width() < 1)
        return false;
    image->SetFormat(gfx::PixelFormat::Bpp24);
    SetOwnImage(m, std::move(image), folder, UpperCase(value));
    m.ImageCount = 3;
    m.MaskType = 1;
    m.ImgType = TcvImgType::itisaBorder;
    ComputeMargins(m);
    return true;
}

// The folder value forms; false for a value that is no mask.
bool ReadMask(TsMaskData& m, const std::string& value, const std::string& folder)
{
    if (value.empty())
        return false;
    // The first character picks the form. The '@', '^' and '~' forms are read by fixed columns, so
    // their fields cannot be padded or shortened.
    switch (value[0]) {
    case '!': return OwnImageForm(m, value, folder);
    case '@':
        m.R = FixedRect(value);
        // One digit each for count and mask type, so a glyph can have at most nine images.
        m.ImageCount = int16_t(NumberAt(value, 22, 1));
        m.MaskType = int16_t(NumberAt(value, 24, 1));
        m.ImgType = TcvImgType::itisaGlyph;
        return true;
    case '^':
        m.R = FixedRect(value);
        m.WL = int16_t(NumberAt(value, 22, 4));
        m.WT = int16_t(NumberAt(value, 27, 4));
        m.WR = int16_t(NumberAt(value, 32, 4));
        m.WB = int16_t(NumberAt(value, 37, 4));
        m.ImageCount = int16_t(NumberAt(value, 42, 1));
        m.MaskType = int16_t(NumberAt(value, 44, 1));
        m.StretchMode = int16_t(NumberAt(value, 46, 1));
        m.BorderWidth = int16_t(NumberAt(value, 48, 1));
        m.ImgType = TcvImgType::itisaBorder;
        SettleMargins(m);
        return true;
    case '~':
        m.R = FixedRect(value);
        m.StretchMode = int16_t(NumberAt(value, 22, 2));
        // A value of fewer than 25 characters ends before the mask type, which is then 0.
        m.MaskType = int16_t(value.size() < 25 ? 0 : NumberAt(value, 25, 1));
        m.ImgType = TcvImgType::itisaTexture;
        m.ImageCount = 1;
        return true;
    default: break;
    }
    if (value[0] == '#')
        return HashForm(m, value);
    if (UpperCase(value).find(".BMP") != std::string::npos)
        return BmpNameForm(m, value, folder);
    // Ordinary values such as colours and numbers end here, and so do plain JPEG names, which
    // LoadFolderPatterns picks up.
    return false;
}

bool IsJpegName(const std::string& value)
{
    const std::string u = UpperCase(value);
    return u.find(".JPG") != std::string::npos || u.find(".JPEG") != std::string::npos;
}

// Values of a section with inheritance through PARENTCLASS: -1 (numbers) or
// "?" (texts) count as missing. A chain of parents that comes back to a
// section already asked ends there instead of recursing for ever.
class Inherited {
public:
    // Keeps a reference, so the options must outlive this object.
    explicit Inherited(const IniSections& options) : fOptions(options) {}

    // Asks the section, then its parent and so on; the first value other than -1 wins. If BUTTON
    // has no COLOR but PARENTCLASS=PANEL, and PANEL has COLOR=255, the answer is 255.
    int32_t Number(const std::string& section, const char* key, int32_t def) const
    {
        std::set<std::string> seen;
        for (std::string s = section;;) {
            const int32_t v = IniReadNumber(fOptions, s, key, -1);
            if (v != -1)
                return v;
            if (!_Next(s, seen))
                return def;
        }
    }
    std::string Text(const std::string& section, const char* key, const std::string& def) const
    {
        std::set<std::string> seen;
        for (std::string s = section;;) {
            const std::string v = IniReadText(fOptions, s, key, "?");
            // An empty text is a value and ends the search; only "?" leads on to the parent.
            if (v != "?")
                return v;
            if (!_Next(s, seen))
                return def;
        }
    }

private:
    bool _Next(std::string& section, std::set<std::string>& seen) const
    {
        // With B as the parent of A and A as the parent of B, the walk goes from A to B, finds A
        // already seen and stops, and the caller returns its default.
        seen.insert(UpperCase(section));
        const std::string parent = IniReadText(fOptions, section, "PARENTCLASS", "?");
        if (parent.empty() || parent == "?" || seen.count(UpperCase(parent)))
            return false;
        section = parent;
        return true;
    }
    const IniSections& fOptions;
};

// A single blank, the default set in SectionDefaults, means no gradient and is not given to the
// parser.
TsGradArray Gradient(const std::string& text) { return text == " " ? TsGradArray() : ParseGradientData(text); }

// The values of a section before any key is read.
TsGeneralData SectionDefaults()
{
    // The base for folder sections and for common sections whose parent is not found.
    TsGeneralData d;
    d.Color = d.HotColor = 0xFFFFFF;
    d.ShadowBlur = 6;
    d.ShadowOffset = 3;
    d.ShadowTransparency = 50;
    d.GradientData = " ";
    d.FadingIntervalIn = d.FadingIntervalOut = d.FadingIterations = 5;
    return d;
}

// How a section's keys are read: none for a key that counts as missing.
struct SectionKeys {
    // The two callbacks let FillSection serve both loaders: one follows parents through the
    // options, the other looks only in the section itself.
    std::function<std::optional<int32_t>(const char* key)> Number;
    std::function<std::optional<std::string>(const char* key)> Text;
};

// Every value of a section from its keys; a missing key takes base's value.
void FillSection(TsGeneralData& g, const TsGeneralData& base, const SectionKeys& keys)
{
    auto number = [&](const char* k, int32_t b) { return keys.Number(k).value_or(b); };
    // Only a stored number is converted; base already holds a finished colour.
    auto colour = [&](const char* k, Color b) {
        const std::optional<int32_t> v = keys.Number(k);
        return v ? ColorFromStored(*v) : b;
    };
    auto text = [&](const char* k, const std::string& b) { return keys.Text(k).value_or(b); };
    // A present text other than TRUE, in whatever letter case, is false, even an empty one; only a
    // missing key takes b.
    auto flag = [&](const char* k, bool b) {
        const std::optional<std::string> v = keys.Text(k);
        return v ? UpperCase(*v) == "TRUE" : b;
    };
    // Clamping keeps the cast within 0 to 4: a stored 9 becomes 4 and -3 becomes 0.
    auto bevel = [&](const char* k, TsControlBevel b) { return TsControlBevel(std::clamp(number(k, int32_t(b)), 0, 4)); };
    g.Color = colour("COLOR", base.Color);
    g.Bevel = bevel("BEVEL", base.Bevel);
    g.ShadowBlur = number("SHADOWBLUR", base.ShadowBlur);
    g.ShadowOffset = number("SHADOWOFFSET", base.ShadowOffset);
    g.ShadowColor = colour("SHADOWCOLOR", base.ShadowColor);
    g.ShadowTransparency = number("SHADOWTRANSPARENCY", base.ShadowTransparency);
    g.ShadowEnabled = flag("SHADOWENABLED", base.ShadowEnabled);
    g.ReservedBoolean = flag("RESERVEDBOOLEAN", base.ReservedBoolean);
    // Both lists follow the order in which FontColorsOf reads the array: main, left, top, right,
    // bottom. Reordering them would swap the contour sides.
    const char* fontKeys[] = {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"};
    const char* hotKeys[] = {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT", "HOTTCBOTTOM"};
    for (size_t i = 0; i < 5; ++i) {
        g.FontColor[i] = FontColorFromStored(number(fontKeys[i], base.FontColor[i]));
        g.HotFontColor[i] = FontColorFromStored(number(hotKeys[i], base.HotFontColor[i]));
    }
    g.Transparency = number("TRANSPARENCY", base.Transparency);
    g.GradientPercent = number("GRADIENTPERCENT", base.GradientPercent);
    g.ImagePercent = number("IMAGEPERCENT", base.ImagePercent);
    g.GradientData = text("GRADIENTDATA", base.GradientData);
    // Rebuilt from the text just settled, so an inherited text and its array agree.
    g.GradientArray = Gradient(g.GradientData);
    g.ShowFocus = flag("SHOWFOCUS", base.ShowFocus);
    g.FadingEnabled = flag("FADINGENABLED", base.FadingEnabled);
    g.FadingIntervalIn = number("FADINGINTERVALIN", base.FadingIntervalIn);
    g.FadingIntervalOut = number("FADINGINTERVALOUT", base.FadingIntervalOut);
    g.FadingIterations = number("FADINGITERATIONS", base.FadingIterations);
    g.HotColor = colour("HOTCOLOR", base.HotColor);
    g.HotTransparency = number("HOTTRANSPARENCY", base.HotTransparency);
    g.HotBevel = bevel("HOTBEVEL", base.HotBevel);
    g.HotGradientPercent = number("HOTGRADIENTPERCENT", base.HotGradientPercent);
    g.HotGradientData = text("HOTGRADIENTDATA", base.HotGradientData);
    g.HotGradientArray = Gradient(g.HotGradientData);
    g.HotImagePercent = number("HOTIMAGEPERCENT", base.HotImagePercent);
    g.BorderColor1 = colour("BORDERCOLOR1", base.BorderColor1);
    g.BorderColor2 = colour("BORDERCOLOR2", base.BorderColor2);
}

} // namespace

// Tries the name as written and only then scans the directory. The result is empty when no regular
// file is found, and the error_code arguments keep a missing path from throwing in these checks.
fs::path ResolveSkinFile(const std::string& folder, const std::string& name)
{
    if (name.empty())
        return {};
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    std::error_code ec;
    // A colon, as in "C:\pics\a.bmp", marks a full path, which is used without the folder.
    fs::path path = name.find(':') != std::string::npos ? fs::path(n) : fs::path(folder) / n;
    if (fs::is_regular_file(path, ec))
        return path;
    // The same name in another letter case, part by part of the file name.
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(dir, ec))
        return {};
    // Letter case is ignored in the file name only; the directory has to exist as written. If
    // several files match, the first one the iterator meets is returned, and that order is
    // unspecified.
    const std::string wanted = UpperCase(path.filename().string());
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && UpperCase(e.path().filename().string()) == wanted)
            return e.path();
    return {};
}

IniSections ReadOptions(const fs::path& file)
{
    // Binary mode leaves the '\r' of a CRLF file at the end of each line handed to
    // IniParseSections. Unlike a missing picture, an options file that cannot be opened is an
    // error.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(i18n::Format(i18n::Tr("Cannot read '%s'."), file.string()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return IniParseSections(lines);
}

void LoadFolderMasks(TsSkinRecords& records, const IniSections& options, const std::string& folder,
                     const TsSkinManager* manager)
{
    records.Masks.clear();
    records.MasterBitmap = Bitmap();
    const std::string master = IniReadText(options, "GLOBALINFO", "MASTERBITMAP", "");
    records.MasterBitmap2x = Bitmap();
    // With no MASTERBITMAP entry the name is empty, LoadBmp returns null and both master bitmaps
    // stay empty. The denser one is looked for only when the normal one was loaded.
    if (std::shared_ptr<Bitmap> image = LoadBmp(folder, master)) {
        records.MasterBitmap = PrepareMaster(*image);
        if (WantsDenserPictures(win::GetScale()))
            if (std::shared_ptr<Bitmap> denser = LoadBmp(folder, DenserFileName(master)))
                records.MasterBitmap2x = PrepareMaster(*denser);
    }
    for (const IniSection& section : options)
        for (const std::string& line : section.Lines) {
            const std::string key = Key(line);
            // Without this test the master's file name would reach BmpNameForm and become a
            // three-state border mask as well.
            if (SameText(section.Name, "GLOBALINFO") && SameText(key, "MASTERBITMAP"))
                continue;
            const std::string value = Value(line);
            TsMaskData m = NewMask(section.Name, key, manager);
            // Values with '#' and plain file names get upper-case names, which HashForm needs to
            // recognise PATTERN; the four other marked forms keep their names as written.
            const bool upper = !value.empty() && value[0] != '!' && value[0] != '@' && value[0] != '^' && value[0] != '~';
            if (upper) {
                m.SectionName = UpperCase(m.SectionName);
                m.PropertyName = UpperCase(m.PropertyName);
            }
            // m is dropped when the value is no mask. A ConvertError from HashForm leaves this
            // function and ends the loading.
            if (ReadMask(m, value, folder))
                records.Masks.push_back(std::move(m));
        }
}

void LoadFolderPatterns(TsSkinRecords& records, const IniSections& options, const std::string& folder)
{
    // Only the patterns are cleared; the masks loaded before stay and are added to.
    records.Patterns.clear();
    for (const IniSection& section : options)
        for (const std::string& line : section.Lines) {
            const std::string value = Value(line);
            if (!IsJpegName(value))
                continue;
            std::shared_ptr<Bitmap> image = LoadJpeg(folder, value);
            if (!image)
                continue;
            const std::string sectionName = UpperCase(section.Name), property = UpperCase(Key(line));
            // The 64-bit product cannot overflow. A picture of 300 x 300 gives 90000 and becomes a
            // pattern; 300 x 299 gives 89700 and becomes a mask.
            if (int64_t(image->Width()) * image->Height() > 89999) {
                records.Patterns.push_back({std::move(image), sectionName, property});
                continue;
            }
            // Small textures are kept as texture masks of their own.
            TsMaskData m = NewMask(sectionName, property, nullptr);
            // No manager is passed in, so it is borrowed from the first mask and stays null when
            // there is none.
            if (!records.Masks.empty())
                m.Manager = records.Masks.front().Manager;
            m.OwnImage = std::move(image);
            m.R = {0, 0, m.OwnImage->Width(), m.OwnImage->Height()};
            m.ImgType = TcvImgType::itisaTexture;
            m.ImageCount = 1;
            records.Masks.push_back(std::move(m));
        }
    std::erase_if(records.Patterns, [](const TsPatternData& p) { return !p.Image || p.Image->Width() == 0; });
}

void LoadFolderSections(TsSkinRecords& records, const IniSections& options)
{
    TsSkinData& d = records.Data;
    const std::string version = IniReadText(options, "GLOBALINFO", "VERSION", "0");
    try {
        // stod takes the leading number and ignores what follows, so "5b" gives 5. Text without a
        // number, or one out of range, ends as a ConvertError.
        d.Version = std::stod(version);
    } catch (const std::exception&) {
        throw ConvertError("'" + version + "' is not a valid floating point value");
    }
    d.Author = IniReadText(options, "GLOBALINFO", "AUTHOR", "");
    d.Description = IniReadText(options, "GLOBALINFO", "DESCRIPTION", "");
    d.Shadow1Color = ColorFromStored(StrToInt(IniReadText(options, "GLOBALINFO", "SHADOW1COLOR", "0")));
    d.Shadow1Offset = StrToInt(IniReadText(options, "GLOBALINFO", "SHADOW1OFFSET", "0"));
    d.Shadow1Blur = StrToInt(IniReadText(options, "GLOBALINFO", "SHADOW1BLUR", "-1"));
    d.Shadow1Transparency = StrToInt(IniReadText(options, "GLOBALINFO", "SHADOW1TRANSPARENCY", "0"));

    records.Sections.clear();
    const Inherited in(options);
    const TsGeneralData defaults = SectionDefaults();
    // GLOBALINFO is not skipped here, so it gets a record like the other sections.
    for (const IniSection& section : options) {
        const std::string& s = section.Name;
        TsGeneralData g;
        g.SectionName = s;
        g.ParentClass = IniReadText(options, s, "PARENTCLASS", "");
        // -1 and "?" count as missing and are looked up through the parents;
        // SHADOWCOLOR alone is read as it stands.
        const SectionKeys keys{[&](const char* key) -> std::optional<int32_t> {
                                   // string_view compares characters, where == on two plain
                                   // pointers would compare addresses. A missing SHADOWCOLOR gives
                                   // 0 and does not fall back on the base value.
                                   if (std::string_view(key) == "SHADOWCOLOR")
                                       return IniReadNumber(options, s, key, 0);
                                   // With -1 as the default too, a key found nowhere up the chain
                                   // becomes nullopt, and FillSection takes the value from
                                   // defaults.
                                   const int32_t v = in.Number(s, key, -1);
                                   return v == -1 ? std::nullopt : std::optional<int32_t>(v);
                               },
                               [&](const char* key) -> std::optional<std::string> {
                                   std::string v = in.Text(s, key, "?");
                                   return v == "?" ? std::nullopt : std::optional<std::string>(std::move(v));
                               }};
        FillSection(g, defaults, keys);
        records.Sections.push_back(std::move(g));
    }
}

void LoadCommonMasks(TsSkinRecords& records, const IniSections& common, const std::string& folder,
                     const TsSkinManager* manager)
{
    // This is the master that LoadFolderMasks set; the common options' own GLOBALINFO is passed
    // over below.
    const bool master = !records.MasterBitmap.IsEmpty();
    for (const IniSection& section : common) {
        if (SameText(section.Name, "GLOBALINFO"))
            continue;
        for (const std::string& line : section.Lines) {
            const std::string value = Value(line);
            TsMaskData m = NewMask(UpperCase(section.Name), UpperCase(Key(line)), manager);
            bool added = false;
            // With a master, both '#' values and plain .BMP names can become masks. Without one,
            // only values containing .BMP are tried, as file names.
            const bool hash = value.find('#') != std::string::npos;
            if (UpperCase(value).find(".BMP") != std::string::npos && (!master || !hash))
                added = BmpNameForm(m, value, folder);
            else if (master && hash && value != "#")
                added = HashForm(m, value);
            if (added)
                records.Masks.push_back(std::move(m));
        }
    }
}

void LoadCommonPatterns(TsSkinRecords& records, const IniSections& common, const std::string& folder)
{
    for (const IniSection& section : common)
        for (const std::string& line : section.Lines) {
            const std::string value = Value(line);
            if (!IsJpegName(value))
                continue;
            std::shared_ptr<Bitmap> image = LoadJpeg(folder, value);
            // There is no size limit here: a small picture becomes a pattern too, and the patterns
            // already loaded are kept.
            if (image && image->Width() > 0)
                records.Patterns.push_back({std::move(image), UpperCase(section.Name), UpperCase(Key(line))});
        }
}

void LoadCommonSections(TsSkinRecords& records, const IniSections& common)
{
    const TsGeneralData defaults = SectionDefaults();
    for (const IniSection& section : common) {
        const std::string& s = section.Name;
        TsGeneralData g;
        g.SectionName = s;
        g.ParentClass = UpperCase(IniReadText(common, s, "PARENTCLASS", ""));
        // The first record already loaded whose name is the parent's.
        const TsGeneralData* parent = nullptr;
        // Folder records come first in the list and so win over common ones of the same name. A
        // parent that stands later in the common options is not found, and the defaults apply.
        for (const TsGeneralData& r : records.Sections)
            if (!g.ParentClass.empty() && UpperCase(r.SectionName) == g.ParentClass) {
                parent = &r;
                break;
            }
        const SectionKeys keys{[&](const char* key) -> std::optional<int32_t> {
                                   // Looks in this section only. The parent's record was completed
                                   // when it was loaded, so its values, inherited ones included,
                                   // arrive through base: a parent's blur of 8 passes to a child
                                   // without SHADOWBLUR.
                                   const int32_t v = IniReadNumber(common, s, key, -1);
                                   return v == -1 ? std::nullopt : std::optional<int32_t>(v);
                               },
                               [&](const char* key) -> std::optional<std::string> {
                                   std::string v = IniReadText(common, s, key, "?");
                                   return v == "?" ? std::nullopt : std::optional<std::string>(std::move(v));
                               }};
        // parent points into records.Sections, so its values have to be taken before the push_back
        // below, which may move the records.
        FillSection(g, parent ? *parent : defaults, keys);
        records.Sections.push_back(std::move(g));
    }
}

} // namespace vorlin::skin
