// Skins stored with a window definition: the items of a skin manager's
// InternalSkins, persistent through their published properties, and the
// loaders that read one into the runtime records.
#pragma once

#include "platform/ui/Graphics.h"
#include "skin/core/sSkinData.h"

namespace vorlin::skin {

// Published fields: a public member with a getter and setter for the
// property table (the names are the stored property names).
#define VORLIN_SKIN_VALUE(Type, Name, Default)                                                                        \
    Type Name = Default;                                                                                              \
    Type Get##Name() const { return Name; }                                                                           \
    void Set##Name(Type v) { Name = v; }
// The text form takes no default, so the member starts empty. The getter returns a reference to
// the member, which is valid only as long as the object lives.
#define VORLIN_SKIN_TEXT(Name)                                                                                        \
    std::string Name;                                                                                                 \
    const std::string& Get##Name() const { return Name; }                                                             \
    void Set##Name(const std::string& v) { Name = v; }

// One section.
class TsSkinGeneral : public ui::TPersistent {
public:
    // StaticClass gives the table without an object; Class gives the same table for an object
    // known only as a TPersistent. A derived class must override Class, or it would be handled
    // with its parent's properties.
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    // The members hold values as stored: colours as integers, font colours and gradients as
    // unparsed text. LoadStoredSections converts them, so changing one here has no effect on
    // records already loaded.
    VORLIN_SKIN_TEXT(SectionName)
    VORLIN_SKIN_TEXT(ParentClass)
    VORLIN_SKIN_VALUE(int32_t, Color, 0)
    VORLIN_SKIN_VALUE(TsControlBevel, Bevel, TsControlBevel::cbNone)
    VORLIN_SKIN_VALUE(int32_t, ShadowBlur, 0)
    VORLIN_SKIN_VALUE(int32_t, ShadowColor, 0)
    VORLIN_SKIN_VALUE(bool, ShadowDontUse, false)
    VORLIN_SKIN_VALUE(bool, ShadowEnabled, false)
    VORLIN_SKIN_VALUE(bool, ReservedBoolean, false)
    VORLIN_SKIN_VALUE(int32_t, ShadowOffset, 0)
    VORLIN_SKIN_VALUE(int32_t, ShadowTransparency, 0)
    VORLIN_SKIN_TEXT(FontColor)
    VORLIN_SKIN_TEXT(HotFontColor)
    VORLIN_SKIN_VALUE(int32_t, Transparency, 0)
    VORLIN_SKIN_VALUE(int32_t, GradientPercent, 0)
    VORLIN_SKIN_TEXT(GradientData)
    VORLIN_SKIN_VALUE(int32_t, ImagePercent, 0)
    VORLIN_SKIN_VALUE(bool, ShowFocus, false)
    VORLIN_SKIN_VALUE(bool, FadingEnabled, false)
    VORLIN_SKIN_VALUE(int32_t, FadingIntervalIn, 5)
    VORLIN_SKIN_VALUE(int32_t, FadingIntervalOut, 5)
    VORLIN_SKIN_VALUE(int32_t, FadingIterations, 0)
    VORLIN_SKIN_VALUE(int32_t, HotColor, 0)
    VORLIN_SKIN_VALUE(int32_t, HotTransparency, 0)
    VORLIN_SKIN_VALUE(TsControlBevel, HotBevel, TsControlBevel::cbNone)
    VORLIN_SKIN_VALUE(int32_t, HotGradientPercent, 0)
    VORLIN_SKIN_TEXT(HotGradientData)
    VORLIN_SKIN_VALUE(int32_t, HotImagePercent, 0)
    VORLIN_SKIN_VALUE(int32_t, BorderColor1, 0)
    VORLIN_SKIN_VALUE(int32_t, BorderColor2, 0)
    VORLIN_SKIN_TEXT(Name)
};

// A picture drawn at twice the density, for screens at 150 % and more: kept
// as its BMP file's bytes and decoded only when such a screen asks for it.
class TDenserPicture : public ui::TPersistent {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    // Keeps a copy and does not check it; bytes that are no valid BMP come to light only in
    // Decode, as an empty bitmap.
    void SetData(const std::vector<uint8_t>& bytes) { fBytes = bytes; }
    // Empty when there is none or it cannot be decoded.
    Bitmap Decode() const;

private:
    // Kept after decoding, so that a later load at another scale can decode them again.
    std::vector<uint8_t> fBytes;
};

// One mask: a rectangle of the master bitmap, or an image of its own.
class TsSkinImage : public ui::TPersistent {
public:
    // Makes both pictures even for an item that only names a rectangle of the master bitmap, so
    // Image and Image2x are not null.
    TsSkinImage() : fImage(std::make_unique<ui::TPicture>()), fImage2x(std::make_unique<TDenserPicture>()) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    // The item keeps ownership. The pointer is not const although the method is, so that the
    // picture can be filled through it.
    ui::TPicture* Image() const { return fImage.get(); }
    TDenserPicture* Image2x() const { return fImage2x.get(); }

    // Left to Bottom count only while Name is empty. An ImageCount left at 0 is loaded as three
    // cells with mask type 1.
    VORLIN_SKIN_TEXT(SectionName)
    VORLIN_SKIN_TEXT(Name) // the file the own image came from; empty: a rectangle of the master bitmap
    VORLIN_SKIN_TEXT(PropertyName)
    VORLIN_SKIN_VALUE(int32_t, Left, 0)
    VORLIN_SKIN_VALUE(int32_t, Top, 0)
    VORLIN_SKIN_VALUE(int32_t, Right, 0)
    VORLIN_SKIN_VALUE(int32_t, Bottom, 0)
    VORLIN_SKIN_VALUE(int32_t, ImageCount, 0)
    VORLIN_SKIN_VALUE(int32_t, MaskType, 0)
    VORLIN_SKIN_VALUE(int32_t, BorderWidth, 0)
    VORLIN_SKIN_VALUE(int32_t, StretchMode, 0)
    VORLIN_SKIN_VALUE(TcvImgType, ImgType, TcvImgType::itisaBorder)
    VORLIN_SKIN_VALUE(int32_t, WL, 0)
    VORLIN_SKIN_VALUE(int32_t, WR, 0)
    VORLIN_SKIN_VALUE(int32_t, WT, 0)
    VORLIN_SKIN_VALUE(int32_t, WB, 0)

private:
    std::unique_ptr<ui::TPicture> fImage;
    std::unique_ptr<TDenserPicture> fImage2x;
};

// A JPEG picture held as its file's bytes and decoded when set.
class TJpegPicture : public ui::TPersistent {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    // Throws ui::Exception for bytes that cannot be decoded and then leaves the present picture as
    // it was.
    void SetData(const std::vector<uint8_t>& bytes);
    // Refers to the member itself, so a later SetData or SetPicture changes what the caller sees.
    const Bitmap& Picture() const { return fBitmap; }
    bool Empty() const { return fBitmap.IsEmpty(); }
    // Puts in a bitmap that is already decoded, bypassing the JPEG decoder.
    void SetPicture(Bitmap b) { fBitmap = std::move(b); }

private:
    // Only the decoded picture is held; the bytes passed to SetData are not kept.
    Bitmap fBitmap;
};

// One texture of a section. Its image may be empty: LoadStoredPatterns then looks for another item
// with the same Name that has one, so Name also links items that share a picture.
class TsSkinPattern : public ui::TPersistent {
public:
    TsSkinPattern() : fImage(std::make_unique<TJpegPicture>()) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    TJpegPicture* Image() const { return fImage.get(); }

    VORLIN_SKIN_TEXT(SectionName)
    VORLIN_SKIN_TEXT(Name)
    VORLIN_SKIN_TEXT(PropertyName)

private:
    std::unique_ptr<TJpegPicture> fImage;
};

#undef VORLIN_SKIN_VALUE
#undef VORLIN_SKIN_TEXT

// A collection of items of one class, kept in stored order.
template <typename Item>
class TsItems : public ui::TCollection {
public:
    int Count() const override { return int(fItems.size()); }
    // Gives null for an index out of range, whereas operator[] throws std::out_of_range there.
    ui::TPersistent* ItemAt(int i) const override { return i >= 0 && i < Count() ? (*this)[i] : nullptr; }
    // Lets code that knows only ui::TCollection create an item of the right class while it reads a
    // stored collection.
    ui::TPersistent* AddItem() override { return Add(); }
    // Destroys the items, so pointers handed out before become invalid.
    void ClearItems() override { fItems.clear(); }
    // Appends an item with its default values. The collection owns it, and the pointer stays valid
    // while more are added, since growing the vector moves only the owning pointers.
    Item* Add()
    {
        fItems.push_back(std::make_unique<Item>());
        return fItems.back().get();
    }
    // A negative index becomes a very large size_t, so at() rejects it like one past the end.
    Item* operator[](int i) const { return fItems.at(size_t(i)).get(); }

private:
    std::vector<std::unique_ptr<Item>> fItems;
};

// A class of its own rather than an alias of TsItems, so that it has its own ClassInfo and name in
// the stored data. The other collections follow the same pattern.
class TsSkinGenerals : public TsItems<TsSkinGeneral> {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
};
class TsSkinImages : public TsItems<TsSkinImage> {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
};
class TsSkinPatterns : public TsItems<TsSkinPattern> {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
};

// One complete skin as stored: general values, the three collections and the two master bitmaps.
// It owns all of them, and the loaders only read from it.
class TsStoredSkin : public ui::TPersistent {
public:
    TsStoredSkin();
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    // Written out by hand because the two accessor macros are already undefined at this point.
    const std::string& GetName() const { return Name; }
    void SetName(const std::string& v) { Name = v; }
    // The getters from here to MasterBitmap2x return objects that belong to the skin and go with
    // it.
    TsSkinGenerals* GeneralData() const { return fGeneralData.get(); }
    TsSkinImages* Images() const { return fImages.get(); }
    TsSkinPatterns* Patterns() const { return fPatterns.get(); }
    ui::TPicture* MasterBitmap() const { return fMasterBitmap.get(); }
    TDenserPicture* MasterBitmap2x() const { return fMasterBitmap2x.get(); }
    int32_t GetShadow1Color() const { return Shadow1Color; }
    void SetShadow1Color(int32_t v) { Shadow1Color = v; }
    int32_t GetShadow1Offset() const { return Shadow1Offset; }
    void SetShadow1Offset(int32_t v) { Shadow1Offset = v; }
    int32_t GetShadow1Blur() const { return Shadow1Blur; }
    void SetShadow1Blur(int32_t v) { Shadow1Blur = v; }
    int32_t GetShadow1Transparency() const { return Shadow1Transparency; }
    void SetShadow1Transparency(int32_t v) { Shadow1Transparency = v; }
    double GetVersion() const { return Version; }
    void SetVersion(double v) { Version = v; }
    const std::string& GetAuthor() const { return Author; }
    void SetAuthor(const std::string& v) { Author = v; }
    const std::string& GetDescription() const { return Description; }
    void SetDescription(const std::string& v) { Description = v; }

    // Public, as the loaders read these directly. The initial values are repeated as defaults in
    // the property table and must agree with it.
    std::string Name;
    int32_t Shadow1Color = 0;
    int32_t Shadow1Offset = 0;
    int32_t Shadow1Blur = -1;
    int32_t Shadow1Transparency = 0;
    double Version = 0;
    std::string Author;
    std::string Description;

private:
    std::unique_ptr<TsSkinGenerals> fGeneralData;
    std::unique_ptr<TsSkinImages> fImages;
    std::unique_ptr<TsSkinPatterns> fPatterns;
    std::unique_ptr<ui::TPicture> fMasterBitmap;
    std::unique_ptr<TDenserPicture> fMasterBitmap2x;
};

// The list in which a skin is looked up by name. Duplicate names are possible, as adding does not
// check for them; only the first can then be found by IndexOf.
class TsStoredSkins : public TsItems<TsStoredSkin> {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    // The first item of exactly this name, or -1.
    int IndexOf(const std::string& name) const;
};

// The loaders for a stored skin, run in this order on every load.
void LoadStoredMasks(TsSkinRecords& records, const TsStoredSkin& skin, const TsSkinManager* manager);
// Replaces only the patterns and leaves masks, sections and general data alone.
void LoadStoredPatterns(TsSkinRecords& records, const TsStoredSkin& skin);
// Replaces the sections and overwrites the general values. A ConvertError in one section is caught
// there and does not stop those that follow.
void LoadStoredSections(TsSkinRecords& records, const TsStoredSkin& skin);

} // namespace vorlin::skin
