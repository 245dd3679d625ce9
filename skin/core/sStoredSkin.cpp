/*
 * Turns a skin stored with a window definition into the runtime records that painting uses. Each
 * persistent class first describes its properties in a table built by StaticClass, through which
 * stored values reach its setters and sub-objects. The three loaders then read the filled skin
 * item by item, convert names, colours, pictures and number widths, and write to separate parts of
 * one TsSkinRecords. Each loader clears its own lists first, so a reload replaces the earlier
 * content. Pictures at double density are decoded during the load, and only if the screen scale
 * asks for them.
 */
#include "skin/core/sStoredSkin.h"

#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"
#include "platform/win/Window.h"
#include "skin/core/sScaledSkin.h"
#include "skin/core/sStrUtils.h"

#include <algorithm>

namespace vorlin::skin {

namespace {

using ui::ClassBuilder;
using ui::ClassInfo;

// The names for the Enum properties below. They carry no numbers, so only their position ties them
// to the enum values: append or reorder here only together with the enum.
const std::vector<std::string> kBevels = {"cbNone", "cbRaisedSoft", "cbLoweredSoft", "cbRaisedHard", "cbLoweredHard"};
const std::vector<std::string> kImgTypes = {"itisaBorder", "itisaTexture", "itisaGlyph"};

// A text of exactly one space stands for no gradient and gives an empty array without parsing. Any
// other text, the empty one included, goes to ParseGradientData.
TsGradArray Gradient(const std::string& text) { return text == " " ? TsGradArray() : ParseGradientData(text); }

} // namespace

// The table ties each stored property name to a getter and setter. A new property needs a line
// here, a member in the header and, to reach the runtime records, a copy in LoadStoredSections.
const ClassInfo& TsSkinGeneral::StaticClass()
{
    using T = TsSkinGeneral;
    // Built on the first call and shared by all later ones. The last argument of the value
    // properties repeats the member's initial value in the header, such as 5 for both fading
    // intervals, so change the two together.
    static const ClassInfo info =
        ClassBuilder<T>("TsSkinGeneral", &ui::TPersistent::StaticClass())
            .String("SectionName", &T::GetSectionName, &T::SetSectionName)
            .String("ParentClass", &T::GetParentClass, &T::SetParentClass)
            .Color("Color", &T::GetColor, &T::SetColor, 0)
            .Enum("Bevel", &T::GetBevel, &T::SetBevel, kBevels, TsControlBevel::cbNone)
            .Int("ShadowBlur", &T::GetShadowBlur, &T::SetShadowBlur, 0)
            .Color("ShadowColor", &T::GetShadowColor, &T::SetShadowColor, 0)
            .Bool("ShadowDontUse", &T::GetShadowDontUse, &T::SetShadowDontUse, false)
            .Bool("ShadowEnabled", &T::GetShadowEnabled, &T::SetShadowEnabled, false)
            .Bool("ReservedBoolean", &T::GetReservedBoolean, &T::SetReservedBoolean, false)
            .Int("ShadowOffset", &T::GetShadowOffset, &T::SetShadowOffset, 0)
            .Int("ShadowTransparency", &T::GetShadowTransparency, &T::SetShadowTransparency, 0)
            .String("FontColor", &T::GetFontColor, &T::SetFontColor)
            .String("HotFontColor", &T::GetHotFontColor, &T::SetHotFontColor)
            .Int("Transparency", &T::GetTransparency, &T::SetTransparency, 0)
            .Int("GradientPercent", &T::GetGradientPercent, &T::SetGradientPercent, 0)
            .String("GradientData", &T::GetGradientData, &T::SetGradientData)
            .Int("ImagePercent", &T::GetImagePercent, &T::SetImagePercent, 0)
            .Bool("ShowFocus", &T::GetShowFocus, &T::SetShowFocus, false)
            .Bool("FadingEnabled", &T::GetFadingEnabled, &T::SetFadingEnabled, false)
            .Int("FadingIntervalIn", &T::GetFadingIntervalIn, &T::SetFadingIntervalIn, 5)
            .Int("FadingIntervalOut", &T::GetFadingIntervalOut, &T::SetFadingIntervalOut, 5)
            .Int("FadingIterations", &T::GetFadingIterations, &T::SetFadingIterations, 0)
            .Color("HotColor", &T::GetHotColor, &T::SetHotColor, 0)
            .Int("HotTransparency", &T::GetHotTransparency, &T::SetHotTransparency, 0)
            .Enum("HotBevel", &T::GetHotBevel, &T::SetHotBevel, kBevels, TsControlBevel::cbNone)
            .Int("HotGradientPercent", &T::GetHotGradientPercent, &T::SetHotGradientPercent, 0)
            .String("HotGradientData", &T::GetHotGradientData, &T::SetHotGradientData)
            .Int("HotImagePercent", &T::GetHotImagePercent, &T::SetHotImagePercent, 0)
            .Color("BorderColor1", &T::GetBorderColor1, &T::SetBorderColor1, 0)
            .Color("BorderColor2", &T::GetBorderColor2, &T::SetBorderColor2, 0)
            .String("Name", &T::GetName, &T::SetName)
            .Build();
    return info;
}

const ClassInfo& TsSkinImage::StaticClass()
{
    using T = TsSkinImage;
    // Image and Image2x are given as objects without a setter: the constructor has already made
    // them, and their content is filled in place.
    static const ClassInfo info = ClassBuilder<T>("TsSkinImage", &ui::TPersistent::StaticClass())
                                      .String("SectionName", &T::GetSectionName, &T::SetSectionName)
                                      .Object("Image", &T::Image)
                                      .Object("Image2x", &T::Image2x)
                                      .String("Name", &T::GetName, &T::SetName)
                                      .String("PropertyName", &T::GetPropertyName, &T::SetPropertyName)
                                      .Int("Left", &T::GetLeft, &T::SetLeft, 0)
                                      .Int("Top", &T::GetTop, &T::SetTop, 0)
                                      .Int("Right", &T::GetRight, &T::SetRight, 0)
                                      .Int("Bottom", &T::GetBottom, &T::SetBottom, 0)
                                      .Int("ImageCount", &T::GetImageCount, &T::SetImageCount, 0)
                                      .Int("MaskType", &T::GetMaskType, &T::SetMaskType, 0)
                                      .Int("BorderWidth", &T::GetBorderWidth, &T::SetBorderWidth, 0)
                                      .Int("StretchMode", &T::GetStretchMode, &T::SetStretchMode, 0)
                                      .Enum("ImgType", &T::GetImgType, &T::SetImgType, kImgTypes, TcvImgType::itisaBorder)
                                      .Int("WL", &T::GetWL, &T::SetWL, 0)
                                      .Int("WR", &T::GetWR, &T::SetWR, 0)
                                      .Int("WT", &T::GetWT, &T::SetWT, 0)
                                      .Int("WB", &T::GetWB, &T::SetWB, 0)
                                      .Build();
    return info;
}

const ClassInfo& TDenserPicture::StaticClass()
{
    // Data has a setter and no getter, so the bytes go in through the table but cannot be read
    // back through it.
    static const ClassInfo info = ClassBuilder<TDenserPicture>("TDenserPicture", &ui::TPersistent::StaticClass())
                                      .Bytes("Data", &TDenserPicture::SetData)
                                      .Build();
    return info;
}

// Decodes afresh on each call and caches nothing, so a caller that needs the picture more than
// once should keep the result. A GfxError does not leave this method; the caller tests for an
// empty bitmap instead.
Bitmap TDenserPicture::Decode() const
{
    if (fBytes.empty())
        return Bitmap();
    try {
        Bitmap b = gfx::DecodeBmp(fBytes);
        // Brings the picture to 24 bits, the format LoadStoredMasks also gives an item's own image
        // at normal density.
        b.SetFormat(gfx::PixelFormat::Bpp24);
        return b;
    } catch (const gfx::GfxError&) {
        return Bitmap(); // the pictures at 96 dpi serve, resampled
    }
}

const ClassInfo& TJpegPicture::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TJpegPicture>("TJpegPicture", &ui::TPersistent::StaticClass()).Bytes("Data", &TJpegPicture::SetData).Build();
    return info;
}

// Decodes at once, unlike TDenserPicture, and reports a failure instead of hiding it. When
// decoding throws, the assignment is not reached and the previous picture stays.
void TJpegPicture::SetData(const std::vector<uint8_t>& bytes)
{
    try {
        fBitmap = gfx::DecodeJpeg(bytes);
    } catch (const gfx::GfxError& e) {
        // Rethrown as the ui library's exception with the same text, so callers of the setter need
        // not know the graphics library's error type.
        throw ui::Exception(e.what());
    }
}

const ClassInfo& TsSkinPattern::StaticClass()
{
    using T = TsSkinPattern;
    static const ClassInfo info = ClassBuilder<T>("TsSkinPattern", &ui::TPersistent::StaticClass())
                                      .String("SectionName", &T::GetSectionName, &T::SetSectionName)
                                      .Object("Image", &T::Image)
                                      .String("Name", &T::GetName, &T::SetName)
                                      .String("PropertyName", &T::GetPropertyName, &T::SetPropertyName)
                                      .Build();
    return info;
}

const ClassInfo& TsSkinGenerals::StaticClass()
{
    // A collection has no properties of its own to list; its items are reached through the virtual
    // methods that TsItems overrides.
    static const ClassInfo info = ClassBuilder<TsSkinGenerals>("TsSkinGenerals", &ui::TCollection::StaticClass()).Build();
    return info;
}
const ClassInfo& TsSkinImages::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TsSkinImages>("TsSkinImages", &ui::TCollection::StaticClass()).Build();
    return info;
}
const ClassInfo& TsSkinPatterns::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TsSkinPatterns>("TsSkinPatterns", &ui::TCollection::StaticClass()).Build();
    return info;
}

// Makes all five sub-objects up front, so the table has something to fill and the loaders can use
// the getters without testing for null, even for a skin that stores none of these parts.
TsStoredSkin::TsStoredSkin()
    : fGeneralData(std::make_unique<TsSkinGenerals>()), fImages(std::make_unique<TsSkinImages>()),
      fPatterns(std::make_unique<TsSkinPatterns>()), fMasterBitmap(std::make_unique<ui::TPicture>()),
      fMasterBitmap2x(std::make_unique<TDenserPicture>())
{
}

const ClassInfo& TsStoredSkin::StaticClass()
{
    using T = TsStoredSkin;
    // Shadow1Blur is the one number here whose default is not 0: it is -1, as in the member's
    // initialiser.
    static const ClassInfo info = ClassBuilder<T>("TsStoredSkin", &ui::TPersistent::StaticClass())
                                      .String("Name", &T::GetName, &T::SetName)
                                      .Object("GeneralData", &T::GeneralData)
                                      .Object("Images", &T::Images)
                                      .Object("Patterns", &T::Patterns)
                                      .Object("MasterBitmap", &T::MasterBitmap)
                                      .Object("MasterBitmap2x", &T::MasterBitmap2x)
                                      .Color("Shadow1Color", &T::GetShadow1Color, &T::SetShadow1Color, 0)
                                      .Int("Shadow1Offset", &T::GetShadow1Offset, &T::SetShadow1Offset, 0)
                                      .Int("Shadow1Blur", &T::GetShadow1Blur, &T::SetShadow1Blur, -1)
                                      .Int("Shadow1Transparency", &T::GetShadow1Transparency, &T::SetShadow1Transparency, 0)
                                      .Float("Version", &T::GetVersion, &T::SetVersion, 0)
                                      .String("Author", &T::GetAuthor, &T::SetAuthor)
                                      .String("Description", &T::GetDescription, &T::SetDescription)
                                      .Build();
    return info;
}

const ClassInfo& TsStoredSkins::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TsStoredSkins>("TsStoredSkins", &ui::TCollection::StaticClass()).Build();
    return info;
}

// Compares in stored order and with case: for the names "A", "b", "A" a search for "A" gives 0 and
// one for "B" gives -1.
int TsStoredSkins::IndexOf(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i]->Name == name)
            return i;
    return -1;
}

// Masks are added in stored order, one for each item, so mask i comes from image i. An exception
// on the way leaves the list partly filled, the old one being gone already.
void LoadStoredMasks(TsSkinRecords& records, const TsStoredSkin& skin, const TsSkinManager* manager)
{
    records.Masks.clear();
    // Emptied before the test, so that a skin without a master bitmap does not keep the one of the
    // skin loaded before.
    records.MasterBitmap = Bitmap();
    if (!skin.MasterBitmap()->Empty())
        records.MasterBitmap = PrepareMaster(skin.MasterBitmap()->Bitmap());
    // The scale is read once for the whole load. After a change of scale the denser pictures
    // appear or go only when the skin is loaded again.
    const bool denser = WantsDenserPictures(win::GetScale());
    // Reset even when no denser pictures are wanted; otherwise a reload at a lower scale would
    // keep the old one.
    records.MasterBitmap2x = Bitmap();
    // An empty result, from missing or undecodable bytes, leaves MasterBitmap2x empty and the load
    // goes on.
    if (denser)
        if (Bitmap b = skin.MasterBitmap2x()->Decode(); !b.IsEmpty())
            records.MasterBitmap2x = PrepareMaster(b);
    const TsSkinImages& images = *skin.Images();
    for (int i = 0; i < images.Count(); ++i) {
        const TsSkinImage& item = *images[i];
        TsMaskData m;
        // The name alone decides where the picture comes from. A named item ignores its stored
        // rectangle and uses its whole image: one of 60 by 20 pixels gives {0, 0, 60, 20}.
        if (!item.Name.empty()) {
            Bitmap own = item.Image()->Bitmap();
            own.SetFormat(gfx::PixelFormat::Bpp24);
            // Held by shared pointer, so copies of the mask record refer to one picture. The
            // rectangle below is read from it because own has been moved from.
            m.OwnImage = std::make_shared<Bitmap>(std::move(own));
            m.R = {0, 0, m.OwnImage->Width(), m.OwnImage->Height()};
            if (denser)
                if (Bitmap b = item.Image2x()->Decode(); !b.IsEmpty())
                    m.OwnImage2x = std::make_shared<Bitmap>(std::move(b));
        } else {
            // Stored as edges within the master bitmap, not as a position and size. OwnImage stays
            // null, which marks the mask as lying in the master.
            m.R = {item.Left, item.Top, item.Right, item.Bottom};
        }
        // Upper case comes before the pattern test further down, which compares with upper-case
        // words: a stored "HotPattern" has to match "HOTPATTERN".
        m.SectionName = UpperCase(item.SectionName);
        m.PropertyName = UpperCase(item.PropertyName);
        m.ImageCount = int16_t(item.ImageCount);
        m.MaskType = MaskTypeFrom(item.MaskType);
        // A count of 0, the property's default, means that no cells were given: the mask gets
        // three cells and type 1, whatever MaskType was stored. This must follow the two
        // assignments above, which would otherwise overwrite it.
        if (m.ImageCount == 0) {
            m.MaskType = 1;
            m.ImageCount = 3;
        }
        m.BorderWidth = int16_t(item.BorderWidth);
        // Patterns are treated as textures whatever type was stored, while all other images keep
        // both their type and their stretch mode.
        if (m.PropertyName != "PATTERN" && m.PropertyName != "HOTPATTERN") {
            m.StretchMode = int16_t(item.StretchMode);
            m.ImgType = item.ImgType;
        } else {
            m.ImgType = TcvImgType::itisaTexture;
            // Tests the item's stored type, since m.ImgType has just been forced to texture. A
            // "PATTERN" stored as itisaBorder with StretchMode 2 gets 0; stored as itisaTexture it
            // keeps 2.
            m.StretchMode = int16_t(item.ImgType == TcvImgType::itisaTexture ? item.StretchMode : 0);
        }
        m.WL = int16_t(item.WL);
        m.WT = int16_t(item.WT);
        m.WR = int16_t(item.WR);
        m.WB = int16_t(item.WB);
        // Works on the record as a whole, so it runs after the rectangle, cell count, type and
        // stored sizes are in place.
        SettleMargins(m);
        // A mask without an image of its own finds its picture through this manager, so the
        // manager has to outlive the records.
        m.Manager = manager;
        records.Masks.push_back(std::move(m));
    }
}

// Adds one pattern for each item in stored order. An item for which no picture is found is still
// added, with an empty bitmap, so the indexes keep matching the skin's.
void LoadStoredPatterns(TsSkinRecords& records, const TsStoredSkin& skin)
{
    records.Patterns.clear();
    const TsSkinPatterns& patterns = *skin.Patterns();
    for (int i = 0; i < patterns.Count(); ++i) {
        const TsSkinPattern& item = *patterns[i];
        // Points into the skin and is only read. With items "a" (empty), "b" and "a" (filled),
        // item 0 skips itself, passes over "b" for its name and takes the picture of item 2. The
        // search stops there, as source is then no longer empty.
        const TJpegPicture* source = item.Image();
        // An empty image borrows that of the first other item of the same name.
        for (int k = 0; source->Empty() && k < patterns.Count(); ++k)
            if (k != i && patterns[k]->Name == item.Name && !patterns[k]->Image()->Empty())
                source = patterns[k]->Image();
        // Each record gets a Bitmap object of its own, even where two items use the same source.
        records.Patterns.push_back(
            {std::make_shared<Bitmap>(source->Picture()), UpperCase(item.SectionName), UpperCase(item.PropertyName)});
    }
}

// Copies the skin's general values, then adds one section for each item. Unlike the names of masks
// and patterns, section names keep their case here.
void LoadStoredSections(TsSkinRecords& records, const TsStoredSkin& skin)
{
    TsSkinData& d = records.Data;
    d.Version = skin.Version;
    d.Author = skin.Author;
    d.Description = skin.Description;
    // Colours are stored as plain integers and pass through ColorFromStored on their way into the
    // records; numbers and flags are copied as they are.
    d.Shadow1Color = ColorFromStored(skin.Shadow1Color);
    d.Shadow1Offset = skin.Shadow1Offset;
    d.Shadow1Blur = skin.Shadow1Blur;
    d.Shadow1Transparency = skin.Shadow1Transparency;
    records.Sections.clear();
    const TsSkinGenerals& sections = *skin.GeneralData();
    for (int i = 0; i < sections.Count(); ++i) {
        const TsSkinGeneral& s = *sections[i];
        // Added before anything is read, so a section that fails keeps its place and later ones
        // keep their index. The reference g stays valid because the vector does not grow again
        // within this pass.
        records.Sections.emplace_back();
        TsGeneralData& g = records.Sections.back();
        // A section whose values cannot be read stays as far as it was filled.
        try {
            g.ParentClass = s.ParentClass;
            g.SectionName = s.SectionName;
            g.Color = ColorFromStored(s.Color);
            g.Bevel = s.Bevel;
            // The order of the assignments decides what survives a ConvertError. One raised here
            // leaves parent class, name, colour and bevel filled and everything after them at its
            // initial value.
            g.FontColor = ParseFontColors(s.FontColor);
            g.HotFontColor = ParseFontColors(s.HotFontColor);
            // Parsing yields the colours in stored form; this converts every entry of both arrays
            // in place. It must run exactly once, after both have been parsed.
            for (TsFontColorArray* colours : {&g.FontColor, &g.HotFontColor})
                for (int32_t& c : *colours)
                    c = FontColorFromStored(c);
            g.ReservedBoolean = s.ReservedBoolean;
            g.ShadowBlur = s.ShadowBlur;
            g.ShadowColor = ColorFromStored(s.ShadowColor);
            g.ShadowEnabled = s.ShadowEnabled;
            g.ShadowOffset = s.ShadowOffset;
            g.ShadowTransparency = s.ShadowTransparency;
            g.Transparency = s.Transparency;
            g.GradientPercent = s.GradientPercent;
            g.GradientData = s.GradientData;
            g.ImagePercent = s.ImagePercent;
            g.ShowFocus = s.ShowFocus;
            g.FadingEnabled = s.FadingEnabled;
            g.FadingIntervalIn = s.FadingIntervalIn;
            g.FadingIntervalOut = s.FadingIntervalOut;
            g.FadingIterations = s.FadingIterations;
            g.HotColor = ColorFromStored(s.HotColor);
            g.HotTransparency = s.HotTransparency;
            g.HotBevel = s.HotBevel;
            g.HotGradientPercent = s.HotGradientPercent;
            g.HotGradientData = s.HotGradientData;
            g.HotImagePercent = s.HotImagePercent;
            g.BorderColor1 = ColorFromStored(s.BorderColor1);
            g.BorderColor2 = ColorFromStored(s.BorderColor2);
            // The gradients are parsed last, when all plain values are already in place, so an
            // error here costs only the arrays. If the first one fails, the hot one stays empty
            // too. The texts themselves were copied above.
            g.GradientArray = Gradient(s.GradientData);
            g.HotGradientArray = Gradient(s.HotGradientData);
        } catch (const ConvertError&) {
        }
    }
}

} // namespace vorlin::skin
