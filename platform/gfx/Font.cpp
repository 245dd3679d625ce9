/*
 * Turns a font description into an opened and sized FreeType face with its cell metrics, and
 * renders characters into 8-bit coverage masks. GetFontInstance is the way in: it answers from a
 * cache shared by the process, and on a miss the FontInstance constructor has MatchFont choose a
 * file, from kept answers or by asking fontconfig. GlyphFor then renders a character when it is
 * first asked for and keeps it in the instance. Both libraries are opened at run time when first
 * needed, and failing to get one raises GfxError. The instance cache and the glyph stores are used
 * without a lock.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/FontMatchCache.h"
#include "platform/gfx/GfxError.h"
#include "platform/lib/SharedLibrary.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace vorlin::gfx {

namespace {

// A negative height is the em size and a positive one the whole cell. 8 * 96 / 72 is 10.67,
// rounded to 11.
constexpr int32_t kDefaultHeight = -11; // 8 points at 96 dots per inch
// Characters below this index a table directly; the others go through a map.
constexpr char32_t kLowGlyphLimit = 0x500; // Latin and Cyrillic

// FreeType is opened when the first font is, not linked: a program that
// draws no text (vorlinctl's commands but one) never loads it, nor the
// libraries it pulls in.
struct LibFreetype {
    // decltype does not evaluate its operand, so the header supplies the pointer type without
    // leaving a symbol for the linker to resolve.
    decltype(&FT_Init_FreeType) Init = nullptr;
    decltype(&FT_New_Face) NewFace = nullptr;
    decltype(&FT_Done_Face) DoneFace = nullptr;
    decltype(&FT_Get_Sfnt_Table) SfntTable = nullptr;
    decltype(&FT_Set_Char_Size) SetCharSize = nullptr;
    decltype(&FT_Get_Char_Index) CharIndex = nullptr;
    decltype(&FT_Load_Glyph) LoadGlyph = nullptr;
    decltype(&FT_MulFix) MulFix = nullptr;
    decltype(&FT_Outline_EmboldenXY) Embolden = nullptr;
    decltype(&FT_Outline_Transform) Transform = nullptr;
    decltype(&FT_Render_Glyph) RenderGlyph = nullptr;
    // Not resolved by name like the rest: Init fills it during loading, and faces are opened under
    // it.
    FT_Library Library = nullptr;
};

const LibFreetype& Ft()
{
    // Init runs only after every name has been resolved, since it is itself one of the resolved
    // pointers.
    const LibFreetype* loaded = lib::LoadOnce<LibFreetype>({"libfreetype.so.6"}, [](lib::SharedLibrary& library, LibFreetype& f) {
        return library.ResolveAll("FT_Init_FreeType", f.Init, "FT_New_Face", f.NewFace, "FT_Done_Face", f.DoneFace,
                                  "FT_Get_Sfnt_Table", f.SfntTable, "FT_Set_Char_Size", f.SetCharSize,
                                  "FT_Get_Char_Index", f.CharIndex, "FT_Load_Glyph", f.LoadGlyph, "FT_MulFix",
                                  f.MulFix, "FT_Outline_EmboldenXY", f.Embolden, "FT_Outline_Transform",
                                  f.Transform, "FT_Render_Glyph", f.RenderGlyph)
               && f.Init(&f.Library) == 0;
    });
    if (!loaded)
        throw GfxError("The font renderer could not be started: FreeType could not be loaded");
    return *loaded;
}

// fontconfig is opened when a font is not among the answers kept from
// earlier runs (FontMatchCache.h): most starts never need it, and linking
// it cost each of them loading it and resolving its symbols.
struct LibFontconfig {
    decltype(&FcInit) Init = nullptr;
    decltype(&FcPatternCreate) PatternCreate = nullptr;
    decltype(&FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&FcPatternAddString) AddString = nullptr;
    decltype(&FcPatternAddDouble) AddDouble = nullptr;
    decltype(&FcPatternAddInteger) AddInteger = nullptr;
    decltype(&FcPatternAddBool) AddBool = nullptr;
    decltype(&FcPatternAddLangSet) AddLangSet = nullptr;
    decltype(&FcWeightFromOpenType) WeightFromOpenType = nullptr;
    decltype(&FcLangSetCreate) LangSetCreate = nullptr;
    decltype(&FcLangSetAdd) LangSetAdd = nullptr;
    decltype(&FcLangSetDestroy) LangSetDestroy = nullptr;
    decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&FcFontMatch) FontMatch = nullptr;
    decltype(&FcPatternGetString) GetString = nullptr;
    decltype(&FcPatternGetInteger) GetInteger = nullptr;
};

// The library with its configuration read; raises GfxError when it cannot be had.
const LibFontconfig& Fontconfig()
{
    const LibFontconfig* loaded = lib::LoadOnce<LibFontconfig>(
        {"libfontconfig.so.1"}, [](lib::SharedLibrary& library, LibFontconfig& f) {
            // FcInit answers true on success, whereas FT_Init_FreeType answers 0, hence the
            // different test.
            return library.ResolveAll("FcInit", f.Init, "FcPatternCreate", f.PatternCreate, "FcPatternDestroy",
                                      f.PatternDestroy, "FcPatternAddString", f.AddString, "FcPatternAddDouble",
                                      f.AddDouble, "FcPatternAddInteger", f.AddInteger, "FcPatternAddBool", f.AddBool,
                                      "FcPatternAddLangSet", f.AddLangSet, "FcWeightFromOpenType",
                                      f.WeightFromOpenType, "FcLangSetCreate", f.LangSetCreate, "FcLangSetAdd",
                                      f.LangSetAdd, "FcLangSetDestroy", f.LangSetDestroy, "FcConfigSubstitute",
                                      f.ConfigSubstitute, "FcDefaultSubstitute", f.DefaultSubstitute, "FcFontMatch",
                                      f.FontMatch, "FcPatternGetString", f.GetString, "FcPatternGetInteger",
                                      f.GetInteger)
                   && f.Init();
        });
    if (!loaded)
        throw GfxError("The font configuration could not be read");
    return *loaded;
}

// What fontconfig answers for a description. Answers kept from earlier runs
// spare its start (FontMatchCache.h); a change to the question asked here
// must change the cache file's header, so that old answers are not taken.
FontMatch AskFontconfig(const FontDescription& desc, double pixelSize)
{
    // The pattern built here and the match that comes back are both owned by this function and
    // must be destroyed on every way out, including before a throw.
    const LibFontconfig& fc = Fontconfig();
    FcPattern* pattern = fc.PatternCreate();
    fc.AddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(desc.Family.c_str()));
    // Forms name the Windows interface fonts. Where they are not installed,
    // Arial's metric twin (Liberation Sans, which fontconfig knows as Arial)
    // keeps captions about as wide as they were laid out for.
    static const char* const kInterfaceFamilies[] = {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg",
                                                     "MS Shell Dlg 2", "Segoe UI", "Tahoma"};
    // The family asked for was added first, so it is still preferred where it is installed; Arial
    // only comes second. Case is ignored, so "tahoma" matches too.
    for (const char* name : kInterfaceFamilies)
        if (strcasecmp(desc.Family.c_str(), name) == 0) {
            fc.AddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Arial"));
            break;
        }
    fc.AddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    // Descriptions use the 100 to 900 weight scale and fontconfig its own: 400 becomes 80 and 700
    // becomes 200. Zero or less counts as normal.
    fc.AddInteger(pattern, FC_WEIGHT, fc.WeightFromOpenType(desc.Weight <= 0 ? FW_NORMAL : desc.Weight));
    fc.AddInteger(pattern, FC_SLANT, desc.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Every text of the program may be Russian: prefer fonts that cover it.
    FcLangSet* langs = fc.LangSetCreate();
    fc.LangSetAdd(langs, reinterpret_cast<const FcChar8*>("ru"));
    fc.AddLangSet(pattern, FC_LANG, langs);
    // The pattern keeps its own copy of the language set.
    fc.LangSetDestroy(langs);
    fc.AddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: the first applies the configured rules and
    // aliases, the second fills in what is still unset.
    fc.ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc.DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Answers the nearest font rather than an exact one, so the family, weight and slant of the
    // result have to be read back.
    FcPattern* match = fc.FontMatch(nullptr, pattern, &result);
    fc.PatternDestroy(pattern);
    if (!match)
        throw GfxError("No font is installed that could show \"" + desc.Family + "\"");
    // These values stand when the match lacks a property, because a failed get leaves its output
    // untouched.
    FontMatch out{{}, 0, {}, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN};
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (fc.GetString(match, FC_FILE, 0, &file) == FcResultMatch)
        out.Path = reinterpret_cast<const char*>(file);
    if (fc.GetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        out.Family = reinterpret_cast<const char*>(family);
    fc.GetInteger(match, FC_INDEX, 0, &out.Index);
    fc.GetInteger(match, FC_WEIGHT, 0, &out.Weight);
    fc.GetInteger(match, FC_SLANT, 0, &out.Slant);
    // The strings read above belong to the match, so they had to be copied into the result before
    // this.
    fc.PatternDestroy(match);
    if (out.Path.empty())
        throw GfxError("No font is installed that could show \"" + desc.Family + "\"");
    return out;
}

FontMatch MatchFont(const FontDescription& desc, double pixelSize)
{
    static FontMatchCache kept(FontMatchCache::DefaultFile(), FontMatchCache::CurrentStamp());
    // Tahoma at 11 pixels, weight 400, gives "Tahoma/11.000000/400/roman". Whatever AskFontconfig
    // takes from the description must be part of the key, or different questions would share one
    // answer.
    const std::string key = desc.Family + "/" + std::to_string(pixelSize) + "/" + std::to_string(desc.Weight) + "/"
                            + (desc.Italic ? "italic" : "roman");
    if (std::optional<FontMatch> found = kept.Find(key))
        return *found;
    // When this throws nothing is stored, so a font that was not found is looked for again next
    // time.
    FontMatch match = AskFontconfig(desc, pixelSize);
    kept.Store(key, match);
    return match;
}

// Rounds 26.6 fixed point, 64 units to the pixel, to whole pixels: 415 gives 6 and 416, exactly
// 6.5, gives 7.
int32_t Round26(FT_Pos v) { return int32_t((v + 32) >> 6); }

} // namespace

FontInstance::FontInstance(const FontDescription& desc)
{
    int32_t height = desc.Height == 0 ? kDefaultHeight : desc.Height;
    // For a positive height this is the cell rather than the em, which can only be worked out once
    // the face is open.
    FontMatch file = MatchFont(desc, std::abs(height));
    if (Ft().NewFace(Ft().Library, file.Path.c_str(), file.Index, &fFace) != 0)
        throw GfxError("The font file " + file.Path + " could not be read");
    fFilePath = file.Path;
    fFamilyName = file.Family;

    // The cell is measured the classic way, from the OS/2 "win" metrics when
    // the font has them, else from the horizontal header.
    double ascentUnits = fFace->ascender;
    // FreeType gives the descender as negative below the baseline; the OS/2 value is already
    // positive.
    double descentUnits = -fFace->descender;
    if (auto* os2 = static_cast<TT_OS2*>(Ft().SfntTable(fFace, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    // Guards the divisions below against a face that states no em size.
    double units = fFace->units_per_EM > 0 ? fFace->units_per_EM : 2048;
    // A cell height of 16 with ascent 1854, descent 434 and 2048 units gives an em of 16 * 2048 /
    // 2288 = 14.32 pixels. The ascent then rounds to 13 and the descent to 3, which add up to 16
    // again.
    double emPixels = height < 0 ? -height : height * units / std::max(1.0, ascentUnits + descentUnits);
    // At 72 dots per inch a point is a pixel, so the size can be passed in pixels, as 26.6 fixed
    // point.
    Ft().SetCharSize(fFace, 0, FT_F26Dot6(std::lround(emPixels * 64)), 72, 72);
    double scale = emPixels / units;

    // GlyphFor indexes this table without checking its size, so it must be sized before a glyph is
    // asked for.
    fLowGlyphs.resize(kLowGlyphLimit);
    // The two weights are on different scales: the description's 100 to 900 and fontconfig's. Bold
    // is imitated only when it was asked for and the file found is lighter than demibold. This and
    // the slant must be settled before rendering, as _Render reads them.
    fSynthBold = desc.Weight >= 600 && file.Weight < FC_WEIGHT_DEMIBOLD;
    // An oblique file counts as slanted already and is not sheared again.
    fSynthItalic = desc.Italic && file.Slant == FC_SLANT_ROMAN;

    fMetrics.Ascent = int32_t(std::lround(ascentUnits * scale));
    fMetrics.Descent = int32_t(std::lround(descentUnits * scale));
    fMetrics.Height = fMetrics.Ascent + fMetrics.Descent;
    // The part of the cell beyond the em: 16 - 14 = 2 in the example above.
    fMetrics.InternalLeading = std::max(0, fMetrics.Height - int32_t(std::lround(emPixels)));
    fMetrics.Weight = desc.Weight;
    if (auto* os2 = static_cast<TT_OS2*>(Ft().SfntTable(fFace, FT_SFNT_OS2)); os2 && os2->xAvgCharWidth > 0)
        fMetrics.AveCharWidth = int32_t(std::lround(os2->xAvgCharWidth * scale));
    else
        fMetrics.AveCharWidth = Advance(U'x');
    fMetrics.MaxCharWidth = int32_t(std::lround(fFace->max_advance_width * scale));
    // Widths from the font's tables do not include the extra pixel that _Render adds to an
    // imitated bold glyph.
    if (fSynthBold)
        ++fMetrics.AveCharWidth, ++fMetrics.MaxCharWidth;
    fLineThickness = std::max(1, int32_t(std::lround(fFace->underline_thickness * scale)));
    fUnderlinePosition = std::max(1, int32_t(std::lround(-fFace->underline_position * scale)));
    // Keeps the underline inside the cell where it can: with a descent of 3 and a thickness of 1,
    // a position of 3 is pulled up to 2. It never rises to the baseline itself.
    if (fUnderlinePosition + fLineThickness > fMetrics.Descent)
        fUnderlinePosition = std::max(1, fMetrics.Descent - fLineThickness);
}

FontInstance::~FontInstance()
{
    if (fFace)
        Ft().DoneFace(fFace);
}

bool FontInstance::HasGlyph(char32_t c) const
{
    // Index 0 is the font's missing-glyph shape.
    return Ft().CharIndex(fFace, c) != 0;
}

const Glyph& FontInstance::GlyphFor(char32_t c)
{
    if (c < kLowGlyphLimit) {
        auto& slot = fLowGlyphs[c];
        if (!slot) {
            // The slot is filled before rendering, so a character that cannot be loaded stays as a
            // blank glyph and is not tried again on each call.
            slot = std::make_unique<Glyph>();
            _Render(c, *slot);
        }
        return *slot;
    }
    auto it = fOtherGlyphs.find(c);
    if (it != fOtherGlyphs.end())
        return it->second;
    Glyph& glyph = fOtherGlyphs[c];
    _Render(c, glyph);
    return glyph;
}

// Loads one character, alters its outline if bold or italic is imitated, then rasterises it and
// copies the pixels out. On an early return the glyph keeps whatever was set up to that point.
void FontInstance::_Render(char32_t c, Glyph& glyph)
{
    // Control characters take no room.
    if (c < 0x20 || c == 0x7F)
        return;
    FT_UInt index = Ft().CharIndex(fFace, c);
    // Loading does not render yet, because the outline has to be changed first. A character the
    // font lacks has index 0 and shows the missing-glyph shape.
    if (Ft().LoadGlyph(fFace, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return;
    FT_GlyphSlot slot = fFace->glyph;
    FT_Pos advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (fSynthBold) {
            // The strength is 1/24 of the em in 1/64 pixels, but at least half a pixel: an em of
            // 24 pixels gives 64, while one of 11 gives 29 and is raised to 32. Only the width
            // grows.
            FT_Pos strength = std::max<FT_Pos>(32, Ft().MulFix(fFace->units_per_EM, fFace->size->metrics.y_scale) / 24);
            Ft().Embolden(&slot->outline, strength, 0);
            advance += 64;
        }
        if (fSynthItalic) {
            // 0x366A / 0x10000 is about 0.21, so a point 10 pixels above the baseline moves about
            // 2 pixels right. The advance is left as it was.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
            Ft().Transform(&slot->outline, &shear);
        }
    }
    // Set before rendering, so that a glyph which fails to render still takes up its room in the
    // line.
    glyph.Advance = Round26(advance);
    if (Ft().RenderGlyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;
    const FT_Bitmap& bm = slot->bitmap;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Width = int32_t(bm.width);
    glyph.Height = int32_t(bm.rows);
    // The face has a single glyph slot that the next load overwrites, so the pixels are copied,
    // packed to exactly Width bytes a row whatever the pitch of the source.
    glyph.Coverage.resize(size_t(glyph.Width) * glyph.Height);
    for (int32_t y = 0; y < glyph.Height; ++y) {
        const unsigned char* src = bm.buffer + y * bm.pitch;
        for (int32_t x = 0; x < glyph.Width; ++x) {
            uint8_t v = 0;
            // Grey bitmaps hold a byte per pixel; mono ones hold eight pixels per byte, highest
            // bit first, so x = 10 is bit 0x20 of byte 1. Other modes leave the coverage at 0.
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = src[x];
            else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            glyph.Coverage[size_t(y) * glyph.Width + x] = v;
        }
    }
}

namespace {

using CacheKey = std::tuple<std::string, int32_t, int32_t, bool, uint8_t>;

std::map<CacheKey, std::shared_ptr<FontInstance>>& Cache()
{
    static std::map<CacheKey, std::shared_ptr<FontInstance>> cache;
    return cache;
}

} // namespace

std::shared_ptr<FontInstance> GetFontInstance(const FontDescription& desc)
{
    // The default height is put in place of 0, so that heights 0 and -11 share one instance.
    CacheKey key{desc.Family, desc.Height == 0 ? kDefaultHeight : desc.Height, desc.Weight, desc.Italic, desc.Charset};
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // Built before it is inserted, so a constructor that throws leaves no empty entry in the
    // cache.
    auto instance = std::make_shared<FontInstance>(desc);
    cache.emplace(std::move(key), instance);
    return instance;
}

// Drops the instances that only the cache still holds, that is, with a use count of 1. Glyph
// references die with their instance, so code keeping one must hold the shared pointer as well.
void TrimFontCache()
{
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
}

} // namespace vorlin::gfx
