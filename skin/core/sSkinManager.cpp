/*
 * Holds one skin's records and carries them through reading, activation and removal. A change of
 * name, activity or colour setting reads a skin folder or a stored skin into separate records,
 * recolours and scales them, then moves them into fRecords. Broadcasts then walk the application's
 * forms so that controls take or drop the skin, with the Loaded flag and the process-wide flags
 * showing which phase is running. Lookups answer from fRecords by section and property name, going
 * up through parent sections. The indexes needed most often are kept in fConst, which activation
 * and removal rebuild because positions in the records change with the skin.
 */
#include "skin/core/sSkinManager.h"

#include "platform/shell/DataFolders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/win/Window.h"
#include "skin/core/sAnimation.h"
#include "skin/core/sScaledSkin.h"
#include "skin/core/sSkinFolder.h"
#include "skin/core/sUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace vorlin::skin {

namespace fs = std::filesystem;
using ui::ClassBuilder;
using win::LPARAM;
using win::UINT;
using win::WPARAM;
using ui::ClassInfo;

namespace {

// Returns a reference to the pointer, so callers both read and assign it. The local static is
// ready at the first call, even one made during static initialisation.
TsSkinManager*& DefaultSlot()
{
    static TsSkinManager* manager = nullptr;
    return manager;
}

// Three equal channels mean a pixel without hue.
bool Grey(const uint8_t* p) { return p[0] == p[1] && p[1] == p[2]; }
// Bytes lie as blue, green, red, so this is exact magenta: 255, 0, 255. A pixel one step off in
// any channel does not match.
bool Key(const uint8_t* p) { return p[2] == 255 && p[1] == 0 && p[0] == 255; }

// Recolours the bitmap in place through f, leaving greys and the magenta key colour as they are.
void TransformPixels(Bitmap& b, const std::function<Color(Color)>& f)
{
    if (b.IsEmpty())
        return;
    // The walk below steps three bytes per pixel, so the format is settled before the first Row
    // call.
    b.SetFormat(gfx::PixelFormat::Bpp24);
    for (int32_t y = 0; y < b.Height(); ++y) {
        uint8_t* p = b.Row(y);
        for (int32_t x = 0; x < b.Width(); ++x, p += 3) {
            // The key colour has to keep its exact value to be recognised later, and a grey has no
            // hue to change.
            if (Key(p) || Grey(p))
                continue;
            // Memory order is blue first, while Color keeps red in the lowest byte: bytes 0x10,
            // 0x20, 0x30 become 0x102030. The three writes below undo this packing.
            const Color c = f(Color(p[2]) | (Color(p[1]) << 8) | (Color(p[0]) << 16));
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
        }
    }
}

// Sets the skin-changing flag for a scope and gives it back when the scope
// ends, also through an error: a failed load must not leave the flag set
// (nothing would be painted again).
class ChangingScope {
public:
    // The earlier value is kept instead of assuming false, so an inner scope does not end the
    // change that an outer one is still making.
    ChangingScope() : fWas(SkinChanging()) { SkinChanging() = true; }
    ~ChangingScope() { SkinChanging() = fWas; }
    // A copy would write the saved value back a second time, at the wrong moment.
    ChangingScope(const ChangingScope&) = delete;
    ChangingScope& operator=(const ChangingScope&) = delete;

private:
    bool fWas;
};

} // namespace

// --- settings objects ---

const ClassInfo& TcvFormAnimation::StaticClass()
{
    using T = TcvFormAnimation;
    static const ClassInfo info = ClassBuilder<T>("TcvFormAnimation", &ui::TPersistent::StaticClass())
                                      .Bool("Active", &T::GetActive, &T::SetActive, true)
                                      .Int("Time", &T::GetTime, &T::SetTime, 0, false)
                                      .Build();
    return info;
}

// One event set for the whole process, starting with all four events. The reference lets
// TcvBtnEffects::SetEvents overwrite it.
uint32_t& ButtonEffectEvents()
{
    static uint32_t events = beMouseEnter | beMouseLeave | beMouseDown | beMouseUp;
    return events;
}

// Stores the set in this object and in the process-wide value as well; with several managers the
// last call decides what ButtonEffectEvents() returns.
void TcvBtnEffects::SetEvents(uint32_t v)
{
    Events = v;
    ButtonEffectEvents() = v;
}

const ClassInfo& TcvBtnEffects::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TcvBtnEffects>("TcvBtnEffects", &ui::TPersistent::StaticClass())
            .Set("Events", &TcvBtnEffects::GetEvents, &TcvBtnEffects::SetEvents,
                 {"beMouseEnter", "beMouseLeave", "beMouseDown", "beMouseUp"}, uint32_t(15))
            .Build();
    return info;
}

const ClassInfo& TcvAnimEffects::StaticClass()
{
    using T = TcvAnimEffects;
    static const ClassInfo info = ClassBuilder<T>("TcvAnimEffects", &ui::TPersistent::StaticClass())
                                      .Object("Buttons", &T::Buttons)
                                      .Object("DialogShow", &T::DialogShow)
                                      .Object("FormShow", &T::FormShow)
                                      .Object("PageChange", &T::PageChange)
                                      .Object("SkinChanging", &T::SkinChanging)
                                      .Build();
    return info;
}

const ClassInfo& TcvMenuSupport::StaticClass()
{
    using T = TcvMenuSupport;
    static const ClassInfo info = ClassBuilder<T>("TcvMenuSupport", &ui::TPersistent::StaticClass())
                                      .String("IcoLineSkin", &T::GetIcoLineSkin, &T::SetIcoLineSkin)
                                      .Bool("UseExtraLine", &T::GetUseExtraLine, &T::SetUseExtraLine, false)
                                      .Int("ExtraLineWidth", &T::GetExtraLineWidth, &T::SetExtraLineWidth, 32)
                                      .Object("ExtraLineFont", &T::ExtraLineFont)
                                      .Build();
    return info;
}

// --- process-wide values ---

TsSkinManager* DefaultManager() { return DefaultSlot(); }
// Returned by reference so that ChangingScope can save, raise and restore it.
bool& SkinChanging()
{
    static bool flag = false;
    return flag;
}
// Raised by _ActivationBroadcast around its AC_SETNEWSKIN message, so code run by that message can
// tell an activation from a later refresh.
bool& SkinActivating()
{
    static bool flag = false;
    return flag;
}
std::string& SectionToRefresh()
{
    static std::string name;
    return name;
}

// Makes a directory setting complete and ends it with a backslash. With appFolder "C:\App\", the
// setting "..\Skins" gives "C:\Skins\", while ".\Skins" and "Skins" both give "C:\App\Skins\".
// Paths with a drive, a double backslash or a leading "/" are kept apart from the ending.
std::string ResolveSkinDirectory(const std::string& dir, const std::string& appFolder)
{
    std::string result;
    if (dir.rfind("..", 0) == 0) {
        // Drops the last character, so appFolder must end with a separator; then the last folder
        // name is cut off. One level is climbed: what follows the first "..\" is appended
        // unchanged.
        std::string p = appFolder.empty() ? std::string() : appFolder.substr(0, appFolder.size() - 1);
        while (!p.empty() && p.back() != '/' && p.back() != '\\')
            p.pop_back();
        // A bare ".." is shorter than the three characters skipped here, and substr would throw;
        // it stands for the parent folder itself.
        result = p + (dir.size() > 3 ? dir.substr(3) : std::string());
    } else if (dir.rfind(".\\", 0) == 0 || dir.rfind("./", 0) == 0) {
        result = appFolder + dir.substr(2);
    } else if (dir.find(':') == std::string::npos && dir.find("\\\\") == std::string::npos && !dir.empty()
               && dir[0] != '/') {
        result = appFolder + dir;
    } else {
        result = dir;
    }
    // An empty result stays empty instead of turning into a root path.
    if (result.empty() || result.back() == '\\')
        return result;
    if (result.back() == '/') {
        result.back() = '\\';
        return result;
    }
    // A lone letter gets here when appFolder is empty, and is read as a drive: "D" becomes "D:\".
    return result + (result.size() == 1 ? ":\\" : "\\");
}

// --- TsSkinManager ---

TsSkinManager::TsSkinManager(ui::TComponent* owner)
    : TComponent(owner), fSkinableMenus(std::make_unique<TsSkinableMenus>(this))
{
    // The first manager constructed becomes the default; later ones leave the slot alone until
    // SetIsDefault is called.
    if (!DefaultSlot())
        DefaultSlot() = this;
    // The default manager sees the main window's messages first: the theme
    // change the skin replaces, and its menu painter's private messages.
    if (DefaultSlot() == this && ui::Application)
        fMainWindowHook = ui::Application->HookMainWindow([this](ui::TMessage& m) {
            // In the designer the messages go on to their usual handling.
            if (HasState(ui::csDesigning))
                return false;
            if (m.Msg == win::WM_THEMECHANGED) {
                m.Result = 0;
                return true;
            }
            if (m.Msg == kMenuItemMessage || m.Msg == kMenuWindowMessage) {
                fSkinableMenus->MenuMessage(m.Msg, m.LParam);
                return true;
            }
            return false;
        });
    fCommonSections->OnChange = [this] {
        // While the definition is read the skin loads once, when reading ends.
        if (fNormalisingCommon || HasState(ui::csLoading))
            return;
        // Blanks go from every line that is not empty and no comment, then the skin is loaded again.
        fNormalisingCommon = true;
        std::vector<std::string> lines = fCommonSections->Items();
        // A line such as "Hot Color = 5" becomes "HotColor=5". A comment is known by ";" as its
        // very first character, so a line with blanks before the ";" is stripped too.
        for (std::string& line : lines)
            if (!line.empty() && line[0] != ';')
                line = RemoveChars(line, ' ');
        // Should Assign report a change of its own, the raised flag makes the nested call return
        // at once instead of starting over.
        fCommonSections->Assign(lines);
        fNormalisingCommon = false;
        // Setting the name it already has is a forced reload, as SetSkinName does not compare; an
        // inactive manager just keeps the name.
        SetSkinName(fSkinName);
    };
}

TsSkinManager::~TsSkinManager()
{
    // Runs while this manager is still in the default slot, since _SelectionFollowsSkin restores
    // the plain selection colours for the default manager alone.
    if (fActive && fRecords.Data.Loaded)
        _RemovalBroadcast();
    fSkinableMenus->SetActive(false);
    // The hook's lambda holds this pointer, so it has to go before the object does.
    if (fMainWindowHook && ui::Application)
        ui::Application->UnhookMainWindow(fMainWindowHook);
    // Nothing may keep pointing here: controls bound to this manager, or
    // using it as the default, lose their skin.
    ForgetManager(this);
    // No other manager is promoted. The slot stays empty until a new manager is constructed or
    // SetIsDefault is called on an existing one.
    if (DefaultSlot() == this)
        DefaultSlot() = nullptr;
}

// The setters bound here also run while a definition is being read, in whatever order it lists
// them. That is why SetActive, SetSkinName and SetIsDefault stop early under csLoading and leave
// the load to Loaded().
const ClassInfo& TsSkinManager::StaticClass()
{
    using T = TsSkinManager;
    static const ClassInfo info = ClassBuilder<T>("TsSkinManager", &ui::TComponent::StaticClass())
                                      .Creatable()
                                      .Object("AnimEffects", &T::AnimEffects)
                                      .Bool("IsDefault", &T::IsDefault, &T::SetIsDefault, true)
                                      .Bool("Active", &T::Active, &T::SetActive, true)
                                      .Object("CommonSections", &T::CommonSections)
                                      .Int("Saturation", &T::Saturation, &T::SetSaturation, 0)
                                      .Int("HueOffset", &T::HueOffset, &T::SetHueOffset, 0)
                                      .Object("InternalSkins", &T::InternalSkins)
                                      .Object("MenuSupport", &T::MenuSupport)
                                      .String("SkinDirectory", &T::SkinDirectory, &T::SetSkinDirectory)
                                      .String("SkinName", &T::SkinName, &T::SetSkinName)
                                      .String("SkinInfo", &T::SkinInfo, &T::SetSkinInfo)
                                      .Bool("SkinnedPopups", &T::SkinnedPopups, &T::SetSkinnedPopups, true)
                                      .Event("OnAfterChange", &T::OnAfterChange)
                                      .Event("OnBeforeChange", &T::OnBeforeChange)
                                      .Event("OnGetMenuExtraLineData", &T::OnGetMenuExtraLineData)
                                      .Build();
    return info;
}

const std::string& TsSkinManager::Version()
{
    static const std::string version = "5.06";
    return version;
}

// Returns a reference to a text kept per thread; the next call on the same thread overwrites it,
// so a caller that needs it longer must copy it.
const std::string& TsSkinManager::SkinInfo() const
{
    static thread_local std::string text;
    if (!fRecords.Data.Loaded) {
        text = "N/A";
    } else {
        char buffer[32];
        // "%g" drops trailing zeros: 5.06 prints as "5.06" and 6.0 as "6". Its six significant
        // digits fit the buffer for any value.
        std::snprintf(buffer, sizeof buffer, "%g", fRecords.Data.Version);
        text = buffer;
    }
    return text;
}

// True for a drive letter and colon, as in "c:\Skins". Such a setting is not used as a path;
// callers search PlatformSkinFolders instead. The cast is needed because isalpha is undefined for
// negative char values.
bool NamesPlatformSkinFolders(const std::string& dir)
{
    return dir.size() >= 2 && dir[1] == ':' && std::isalpha(static_cast<unsigned char>(dir[0]));
}

// Lists the folders in order of preference: ResolvedSkinDirectory takes the first one that holds
// the skin. The program's own folder is added unconditionally, so the list is never empty and its
// front() may be used.
std::vector<fs::path> PlatformSkinFolders()
{
    std::vector<fs::path> folders;
    // A variable that is set but empty counts as not set.
    if (const char* configured = std::getenv("VORLIN_SKIN_DIR"); configured && *configured)
        folders.emplace_back(configured);
    folders.push_back(shell::UserDataFolder() / "vorlin" / "skins");
    for (const fs::path& data : shell::SystemDataFolders())
        folders.push_back(data / "vorlin" / "skins");
    folders.push_back(shell::ProgramFolder() / "skins");
    return folders;
}

namespace {

// The closing slash lets _LoadSkin append the skin name directly.
std::string WithSeparator(fs::path folder)
{
    std::string dir = folder.string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// A folder counts as a skin by its "Options.dat". An empty name is refused, as it would test the
// parent folder's own file, and the error code turns an unreadable folder into a plain "no".
bool HoldsSkin(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(folder / name / "Options.dat", ec);
}

// The folder skins of one folder: sub-folders holding Options.dat.
void AddFolderSkins(const fs::path& dir, std::vector<std::string>& names)
{
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return;
    // With the error code, a directory that cannot be opened yields an empty iteration.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // Names that begin with "." are passed over, which hides such folders from the list.
        if (!name.empty() && name[0] != '.' && e.is_directory(ec) && HoldsSkin(dir, name))
            names.push_back(name);
    }
}

} // namespace

// With a drive-letter setting the answer depends on fSkinName, so the name has to be set before
// this is asked.
std::string TsSkinManager::ResolvedSkinDirectory() const
{
    if (NamesPlatformSkinFolders(fSkinDirectory)) {
        const std::vector<fs::path> folders = PlatformSkinFolders();
        for (const fs::path& folder : folders)
            if (HoldsSkin(folder, fSkinName))
                return WithSeparator(folder);
        // No folder holds the skin. The first one is still returned; _LoadSkin then finds no
        // "Options.dat" there and turns to the stored skins.
        return WithSeparator(folders.front());
    }
    // Any other directory keeps its own rules; the variable still overrides it.
    const char* configured = std::getenv("VORLIN_SKIN_DIR");
    std::string dir = ResolveSkinDirectory(configured && *configured ? configured : fSkinDirectory, AppFolder());
    // ResolveSkinDirectory ends its paths with a backslash, while the paths built from this result
    // are joined with "/".
    std::replace(dir.begin(), dir.end(), '\\', '/');
    return dir;
}

// Starts no load: the skin in force stays, and the new directory counts from the next load.
// SkinFolder holds the bare directory until a folder load sets it to the directory plus the skin
// name.
void TsSkinManager::SetSkinDirectory(const std::string& v)
{
    if (v == fSkinDirectory)
        return;
    fSkinDirectory = v;
    fRecords.Data.SkinFolder = ResolvedSkinDirectory();
}

// Picks the source, builds the records and swaps them in, but tells no control; callers send the
// broadcasts. An error leaves fRecords as it was, though fSkinName may already have changed, which
// is why _ChangeSkin restores it.
void TsSkinManager::_LoadSkin()
{
    // The new skin is read apart and put in force only when it is whole: a
    // folder that cannot be read leaves the skin in force as it was.
    TsSkinRecords next;
    const std::string dir = ResolvedSkinDirectory();
    const fs::path options = fs::path(dir) / fSkinName / "Options.dat";
    std::error_code ec;
    const IniSections common = IniParseSections(fCommonSections->Items());
    // The folder is tried first, so it wins over a stored skin of the same name.
    if (!fSkinName.empty() && fs::is_regular_file(options, ec)) {
        const IniSections ini = ReadOptions(options);
        const std::string folder = dir + fSkinName + "/";
        next.Data.SkinFolder = folder;
        // At every stage the common loader follows the skin's own one, which clears the records it
        // fills; the other way round the common entries would be lost.
        LoadFolderMasks(next, ini, folder, this);
        LoadCommonMasks(next, common, folder, this);
        LoadFolderPatterns(next, ini, folder);
        LoadCommonPatterns(next, common, folder);
        LoadFolderSections(next, ini);
        LoadCommonSections(next, common);
    } else {
        int index = fInternalSkins->IndexOf(fSkinName);
        if (index < 0) {
            // Neither a folder nor any stored skin exists. The manager switches itself off and
            // returns without an error, so callers have to look at fActive again afterwards.
            if (fInternalSkins->Count() == 0) {
                fActive = false;
                fRecords.Data.Loaded = false;
                fRecords.Data.SkinFolder.clear();
                return;
            }
            // An unknown name gives way to the first stored skin, so SkinName may then read
            // differently from what was set.
            fSkinName = (*fInternalSkins)[0]->Name;
            index = 0;
        }
        const TsStoredSkin& skin = *(*fInternalSkins)[index];
        LoadStoredMasks(next, skin, this);
        // A stored skin has no folder, so the common loaders get an empty one.
        LoadCommonMasks(next, common, std::string(), this);
        LoadStoredPatterns(next, skin);
        LoadCommonPatterns(next, common, std::string());
        LoadStoredSections(next, skin);
        // A note for the designer only; the finished program never shows it.
        if (HasState(ui::csDesigning) && next.Data.Version < 4.6)
            ui::MessageBox("You use an old version of \"" + fSkinName
                               + "\" skin, please update a skins to latest or link with Corvane support for upgrading "
                                 "of existing skin.\r\n\r\nThis notification occurs in design-time only for your "
                                 "information and will not occur in real-time.",
                           ui::Application ? ui::Application->Title() : std::string(), ui::MB_OK | ui::MB_ICONINFORMATION);
        LoadCommonSections(next, common);
    }
    // Recolouring and scaling work on next, so an error in either still leaves the skin in force
    // untouched.
    _ApplyTransforms(next);
    ScaleSkinRecords(next, win::GetScale());
    next.Data.Loaded = fRecords.Data.Loaded; // announced as before; the broadcasts change it
    // The one point where the new records replace the old ones. Indexes into the old records,
    // fConst among them, may no longer fit from here on.
    fRecords = std::move(next);
}

// Applies the hue step and then the saturation step to images and colours; a setting of 0 adds no
// step. It expects freshly read records, because running it twice on the same ones would add the
// shifts up.
void TsSkinManager::_ApplyTransforms(TsSkinRecords& records) const
{
    std::vector<std::function<Color(Color)>> steps;
    if (fHueOffset != 0)
        steps.push_back([h = fHueOffset](Color c) { return ChangeHue(h, gfx::ColorToRGB(c)); });
    // The sign is turned and the remainder keeps the amount within -100 to 100: 30 gives -30, and
    // 150 gives -49, since the remainder takes the sign of the left side.
    if (fSaturation != 0)
        steps.push_back([a = (-fSaturation) % 101](Color c) { return ChangeSaturation(gfx::ColorToRGB(c), a); });
    for (const auto& f : steps) {
        TransformPixels(records.MasterBitmap, f);
        TransformPixels(records.MasterBitmap2x, f);
        for (TsMaskData& m : records.Masks)
            for (std::shared_ptr<Bitmap>* own : {&m.OwnImage, &m.OwnImage2x})
                if (*own) {
                    // Own images may be shared with the stored skin: change a copy.
                    *own = std::make_shared<Bitmap>(**own);
                    TransformPixels(**own, f);
                }
        // Record colours go through f even when grey or magenta, unlike pixels.
        for (TsGeneralData& g : records.Sections) {
            g.Color = f(g.Color);
            g.HotColor = f(g.HotColor);
            // In font colours -1 means that none is given; transforming it would produce a real
            // colour, so it is passed over.
            for (TsFontColorArray* colours : {&g.FontColor, &g.HotFontColor})
                for (int32_t& c : *colours)
                    if (c != -1)
                        c = int32_t(f(Color(c)));
            for (TsGradArray* bands : {&g.GradientArray, &g.HotGradientArray})
                for (TsGradPie& band : *bands) {
                    band.Color1 = f(band.Color1);
                    band.Color2 = f(band.Color2);
                }
        }
        records.Data.Shadow1Color = f(records.Data.Shadow1Color);
    }
}

// Runs OnBeforeChange, the load, the activation and OnAfterChange in that order. If the load
// throws, the old name comes back, the error goes on to the caller and OnAfterChange is not run.
void TsSkinManager::_ChangeSkin(const std::string& previousName)
{
    if (OnBeforeChange)
        OnBeforeChange(this);
    {
        // The inner block ends the scope before OnAfterChange, so the handler sees the changing
        // flag back at its earlier value.
        ChangingScope changing;
        try {
            _LoadSkin();
        } catch (...) {
            fSkinName = previousName;
            throw;
        }
        // Asked again here because _LoadSkin clears fActive when it finds no skin at all.
        if (fActive)
            _ActivationBroadcast();
    }
    if (OnAfterChange)
        OnAfterChange(this);
}

// An equal name is not skipped but loads the skin again, which the common sections rely on. While
// inactive or being read, the manager just stores the name.
void TsSkinManager::SetSkinName(const std::string& v)
{
    // Copied before the assignment, because v may refer to fSkinName itself, as in the call from
    // the common sections' handler.
    const std::string previous = fSkinName;
    fSkinName = v;
    if (fActive && !HasState(ui::csLoading))
        _ChangeSkin(previous);
}

void TsSkinManager::SetActive(bool v)
{
    if (v == fActive)
        return;
    fActive = v;
    if (HasState(ui::csLoading))
        return; // the skin loads once, when reading ends
    if (v) {
        // The current name is passed as the previous one, so a failed load leaves it unchanged.
        _ChangeSkin(fSkinName);
    } else {
        _RemovalBroadcast();
    }
    // Reached after a removal, and also when the load above found no skin and switched the manager
    // off; in both cases the cached indexes are emptied.
    if (!fActive)
        _RebuildConstIndexes();
}

void TsSkinManager::SetIsDefault(bool v)
{
    // Clearing the property does nothing while some manager is the default: the role moves by
    // setting it to true on another one. With the slot empty, even false makes this manager the
    // default.
    if (!v && DefaultSlot())
        return;
    DefaultSlot() = this;
    if (HasState(ui::csLoading))
        return; // the skin loads and is announced once, when reading ends
    // Controls have to follow the state of the new default: a manager without an active skin
    // announces a removal, an active one its skin.
    if (!fActive) {
        _RemovalBroadcast();
    } else {
        _ActivationBroadcast();
        _RefreshBroadcast();
    }
}

// A new colour setting recolours fresh data: the skin is loaded again.
void TsSkinManager::_Recolour()
{
    // With no skin in force the setting is merely stored; the next _LoadSkin applies it.
    if (!fActive || !fRecords.Data.Loaded)
        return;
    {
        ChangingScope changing;
        _LoadSkin();
    }
    // Sends a refresh without AC_SETNEWSKIN, as the skin itself stays the same and its colours
    // alone differ.
    if (!HasState(ui::csLoading | ui::csReading))
        _RefreshBroadcast();
}

void TsSkinManager::SetHueOffset(int32_t v)
{
    // An equal value would cost a full reload for the same result.
    if (v == fHueOffset)
        return;
    fHueOffset = v;
    _Recolour();
}

void TsSkinManager::SetSaturation(int32_t v)
{
    if (v == fSaturation)
        return;
    fSaturation = v;
    _Recolour();
}

void TsSkinManager::Loaded()
{
    TComponent::Loaded();
    // The drive letter in this default makes NamesPlatformSkinFolders true, so it stands for the
    // platform's skin folders and not for a literal path.
    if (fSkinDirectory.empty())
        fSkinDirectory = "c:\\Skins";
    if (fMenuSupport->IcoLineSkin.empty())
        fMenuSupport->IcoLineSkin = "ICOLINE";
    // An empty name loads nothing here, although _LoadSkin would fall back on the first stored
    // skin.
    if (!fActive || fSkinName.empty())
        return;
    // The one load of a manager read from a definition, with every setting
    // read. A skin that cannot be loaded is reported and leaves the program
    // unskinned rather than without its window.
    try {
        // The empty previous name means that a failed load leaves SkinName empty.
        _ChangeSkin(std::string());
    } catch (const std::exception& e) {
        // Without an application object there is nobody to report to, so the error goes to the
        // caller.
        if (!ui::Application)
            throw;
        ui::Application->HandleException(e);
    }
}

namespace {
std::vector<ui::TCustomForm*> RedrawnForms();
}

// Expects the new records to be in fRecords already. The order matters: drawing off, indexes
// rebuilt, controls told, Loaded set, then the steps that depend on Loaded.
void TsSkinManager::_ActivationBroadcast()
{
    // Forms stop drawing before their controls hear of the new skin: a new
    // frame must not paint over the old client area mid-change.
    const std::vector<ui::TCustomForm*> forms = _FormsToRedraw();
    for (ui::TCustomForm* form : forms)
        win::SendMessage(form->HandleValue(), win::WM_SETREDRAW, 0, 0);
    fSkinableMenus->ResetSkinBorderWidth();
    // While the controls take over the new skin, a query of Loaded answers that none is in force
    // yet.
    fRecords.Data.Loaded = false;
    SkinActivating() = true;
    // Comes before the broadcast, because controls answering it may already use the cached
    // indexes.
    _RebuildConstIndexes();
    Broadcast(AC_SETNEWSKIN, int64_t(reinterpret_cast<intptr_t>(this)));
    SkinActivating() = false;
    // Has to precede the next two calls: both test Loaded and would otherwise choose plain colours
    // and unhooked menus.
    fRecords.Data.Loaded = true;
    _SelectionFollowsSkin();
    _MenusFollowSkin();
    // True says that drawing was already turned off above; the refresh turns it on again.
    _RefreshBroadcast(true);
}

// The two statics are filled at the first call, before anything here has set a system colour, so
// they keep the plain values for good.
void TsSkinManager::_SelectionFollowsSkin() const
{
    // While the program's skin is in force, what is selected in lists,
    // boxes and text has the skin's colours (those of its lit menu item),
    // not the classic navy; without a skin the plain colours come back.
    static const Color plainBack = gfx::GetSysColor(gfx::COLOR_HIGHLIGHT);
    static const Color plainText = gfx::GetSysColor(gfx::COLOR_HIGHLIGHTTEXT);
    // The colours are process-wide, so a manager other than the default must not touch them.
    if (DefaultManager() != this)
        return;
    Color back = plainBack, text = plainText;
    const int32_t item = fActive && fRecords.Data.Loaded ? FindSection("MENUITEM") : -1;
    if (IsSectionIndexValid(item)) {
        const TsGeneralData& section = fRecords.Sections[size_t(item)];
        back = gfx::ColorToRGB(section.HotColor);
        // Without a lit font colour in the section, the plain text colour is used on the skin's
        // background.
        if (section.HotFontColor[0] != -1)
            text = gfx::ColorToRGB(Color(section.HotFontColor[0]));
    }
    gfx::SetSysColor(gfx::COLOR_HIGHLIGHT, back);
    gfx::SetSysColor(gfx::COLOR_HIGHLIGHTTEXT, text);
}

// Hooks or unhooks the menus by the current flags, so callers give Loaded its final value first.
void TsSkinManager::_MenusFollowSkin()
{
    fSkinableMenus->ResetSkinBorderWidth();
    fSkinableMenus->ForgetPopup();
    fSkinableMenus->SetActive(fActive && fRecords.Data.Loaded);
}

void TsSkinManager::SetSkinnedPopups(bool v)
{
    if (fSkinnedPopups == v)
        return;
    fSkinnedPopups = v;
    // In the designer, or with the menus not hooked, there is nothing to hook again and storing
    // the value is enough.
    if (HasState(ui::csDesigning) || !fSkinableMenus->Active())
        return;
    // Hooking again follows the new setting.
    fSkinableMenus->SetActive(false);
    fSkinableMenus->SetActive(true);
}

// A slot for a callback that tells whether a window's form provider uses the given manager. It
// starts empty and is tested before each call in _RefreshBroadcast, so the manager works without a
// provider.
ProviderQuery& FormProviderUsesManager()
{
    static ProviderQuery query;
    return query;
}

// A second slot of the same kind, called to rebuild the frame of a window after a skin change; it
// may also stay empty.
ProviderRebuild& FormProviderRebuildFrame()
{
    static ProviderRebuild rebuild;
    return rebuild;
}

namespace {

// The application's visible top-level forms that a skin change redraws.
std::vector<ui::TCustomForm*> RedrawnForms()
{
    std::vector<ui::TCustomForm*> forms;
    if (!ui::Application)
        return forms;
    for (ui::TComponent* c : ui::Application->Components()) {
        auto* form = dynamic_cast<ui::TCustomForm*>(c);
        // HandleAllocated is tested before HandleValue, so a form without a window is not asked
        // for its handle. Forms inside a parent are left out, since redrawing the parent covers
        // its children.
        if (form && !form->HasState(ui::csDestroying) && form->HandleAllocated() && !form->Parent()
            && win::IsWindowVisible(form->HandleValue()))
            forms.push_back(form);
    }
    return forms;
}

} // namespace

// Gives an empty list in the designer, while reading, and before there is a main form; the loops
// that switch drawing off and on then do nothing.
std::vector<ui::TCustomForm*> TsSkinManager::_FormsToRedraw() const
{
    const bool redraw =
        !HasState(ui::csDesigning) && !HasState(ui::csLoading) && ui::Application && ui::Application->MainForm();
    return redraw ? RedrawnForms() : std::vector<ui::TCustomForm*>();
}

// Tells the controls to refresh, then turns drawing on and repaints form by form. Pass true for
// drawingOff when the caller has already stopped the drawing.
void TsSkinManager::_RefreshBroadcast(bool drawingOff)
{
    // Sent ahead of the refresh, so that running fades are told to stop before the controls change
    // their look.
    if (!HasState(ui::csDesigning))
        Broadcast(AC_STOPFADING, 0);
    const std::vector<ui::TCustomForm*> forms = _FormsToRedraw();
    if (!drawingOff)
        for (ui::TCustomForm* form : forms)
            win::SendMessage(form->HandleValue(), win::WM_SETREDRAW, 0, 0);
    // Goes out while drawing is off, so the controls' changes show together in the redraw below.
    Broadcast(AC_REFRESH, int64_t(reinterpret_cast<intptr_t>(this)));
    for (ui::TCustomForm* form : forms) {
        const win::HWND h = form->HandleValue();
        // The slot is tested first, as calling an empty one would fail. Without a provider the
        // form counts as having a standard frame.
        const bool ours = FormProviderUsesManager() && FormProviderUsesManager()(h, this);
        if (ours) {
            if (fAnimEffects->SkinChanging()->Active)
                AnimateSkinChange(h, fAnimEffects->SkinChanging()->Time);
            win::SendMessage(h, win::WM_SETREDRAW, 1, 0);
            // Removes the window shape left by the earlier skin before the frame is rebuilt. False
            // suppresses a repaint here, as RedrawWindow follows anyway.
            win::SetWindowRgn(h, std::nullopt, false);
            if (FormProviderRebuildFrame())
                FormProviderRebuildFrame()(h);
            win::RedrawWindow(h, nullptr, nullptr,
                              win::RDW_INVALIDATE | win::RDW_NOERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
        } else {
            // A form without a provider of this manager also gets RDW_FRAME, so that its standard
            // frame is painted again with the client area.
            win::SendMessage(h, win::WM_SETREDRAW, 1, 0);
            win::RedrawWindow(h, nullptr, nullptr,
                              win::RDW_INVALIDATE | win::RDW_NOERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW
                                  | win::RDW_FRAME);
        }
    }
}

// Takes the skin out of force and frees most of what it loaded. Showing it again needs a fresh
// _LoadSkin, which SetActive(true) reaches through _ChangeSkin.
void TsSkinManager::_RemovalBroadcast()
{
    // Cleared first, so the selection colours go back to plain and controls hearing the message
    // find no skin in force.
    fRecords.Data.Loaded = false;
    _SelectionFollowsSkin();
    Broadcast(AC_REMOVESKIN, int64_t(reinterpret_cast<intptr_t>(this)));
    // Emptied after the broadcast, since controls may still look into the records while they let
    // go of the skin.
    fRecords.Masks.clear();
    fRecords.MasterBitmap = Bitmap();
    fRecords.Patterns.clear();
    fRecords.Sections.clear();
    // The sections are gone, so this leaves an empty index set instead of positions in cleared
    // lists.
    _RebuildConstIndexes();
    _MenusFollowSkin();
}

// Depth first through a container's controls: skinned windows take the
// message themselves, other windows are looked through.
void DeliverToChildren(ui::TWinControl& container, UINT msg, WPARAM w, LPARAM l)
{
    // Walks a copy of the list, because a control may add or remove siblings while it handles the
    // message.
    for (ui::TControl* c : std::vector<ui::TControl*>(container.Controls())) {
        if (c->HasState(ui::csDestroying))
            return;
        auto* windowed = dynamic_cast<ui::TWinControl*>(c);
        if (!windowed) {
            c->Perform(msg, w, l);
            continue;
        }
        // Asks first with AC_CTRLHANDLED: the answer 1 marks a window that takes the command
        // itself. The walk does not go below such a window, so passing the command on to its
        // children is its own task.
        if (windowed->Perform(msg, WPARAM(CommandWParam(AC_CTRLHANDLED)), 0) == 1)
            windowed->Perform(msg, w, l);
        else
            DeliverToChildren(*windowed, msg, w, l);
    }
}


// Delivers by direct calls, so every receiver reached has finished when this returns; the
// activation and removal sequences depend on that.
void TsSkinManager::Broadcast(uint32_t command, int64_t lParam, uint32_t argument) const
{
    if (!ui::Application)
        return;
    const WPARAM w = WPARAM(CommandWParam(command, argument));
    // A copy again, as handlers may create or free forms. It is walked from the last component to
    // the first.
    const std::vector<ui::TComponent*> components = ui::Application->Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* form = dynamic_cast<ui::TCustomForm*>(*it);
        if (!form || form->HasState(ui::csDestroying | ui::csLoading))
            continue;
        // The form hears the command before its controls do.
        form->Perform(SM_CORVCMD, w, LPARAM(lParam));
        DeliverToChildren(*form, SM_CORVCMD, w, LPARAM(lParam));
    }
}

// Compares names exactly, letter case included, and returns the first match, or -1 when there is
// none.
int32_t TsSkinManager::FindSection(const std::string& name) const
{
    for (size_t i = 0; i < fRecords.Sections.size(); ++i)
        if (fRecords.Sections[i].SectionName == name)
            return int32_t(i);
    return -1;
}

// Tries find on the section, then on its parent and so on. If section 5, "SPEED", lacks a mask and
// names "BUTTON" as its parent, the second round asks for "BUTTON" and returns that mask's index.
// A negative sectionIndex gives -1 without any search.
int32_t TsSkinManager::_FindIn(int32_t sectionIndex, std::string section, const std::string& property,
                               const std::function<int32_t(const std::string&, const std::string&)>& find) const
{
    // The parent chain is followed once per section: a chain that comes
    // back to a section already searched ends with -1.
    std::set<int32_t> seen;
    while (sectionIndex >= 0 && !section.empty() && seen.insert(sectionIndex).second) {
        const int32_t found = find(section, property);
        if (found >= 0)
            return found;
        // An index past the end still allowed one search by name, but there is no record to read a
        // parent from.
        if (!IsSectionIndexValid(sectionIndex))
            return -1;
        const std::string parent = fRecords.Sections[size_t(sectionIndex)].ParentClass;
        if (parent.empty() || parent == section)
            return -1;
        // A parent without a section record gives -1 here, which ends the loop, so masks filed
        // under that name alone are not found.
        sectionIndex = FindSection(parent);
        section = parent;
    }
    return -1;
}

// Looks under the given section name alone, without parents and without needing a section record.
// Of duplicates the first wins.
int32_t TsSkinManager::FindMaskDirect(const std::string& section, const std::string& property) const
{
    if (section.empty())
        return -1;
    for (size_t i = 0; i < fRecords.Masks.size(); ++i)
        if (fRecords.Masks[i].SectionName == section && fRecords.Masks[i].PropertyName == property)
            return int32_t(i);
    return -1;
}

int32_t TsSkinManager::FindMask(int32_t sectionIndex, const std::string& section, const std::string& property) const
{
    return _FindIn(sectionIndex, section, property,
                   [this](const std::string& s, const std::string& p) { return FindMaskDirect(s, p); });
}

// Differs from FindMask in that records of another image type are passed over, even when both
// names match; the search then goes on to the parent.
int32_t TsSkinManager::FindTexture(int32_t sectionIndex, const std::string& section, const std::string& property) const
{
    if (fRecords.Masks.empty())
        return -1;
    return _FindIn(sectionIndex, section, property, [this](const std::string& s, const std::string& p) {
        for (size_t i = 0; i < fRecords.Masks.size(); ++i) {
            const TsMaskData& m = fRecords.Masks[i];
            if (m.ImgType == TcvImgType::itisaTexture && m.SectionName == s && m.PropertyName == p)
                return int32_t(i);
        }
        return -1;
    });
}

int32_t TsSkinManager::FindPattern(int32_t sectionIndex, const std::string& section, const std::string& property) const
{
    if (fRecords.Patterns.empty())
        return -1;
    return _FindIn(sectionIndex, section, property, [this](const std::string& s, const std::string& p) {
        for (size_t i = 0; i < fRecords.Patterns.size(); ++i)
            if (fRecords.Patterns[i].SectionName == s && fRecords.Patterns[i].PropertyName == p)
                return int32_t(i);
        return -1;
    });
}

// ColorToRGB turns system colour constants into real values, so callers can compute with the
// result. Without a "GLOBALINFO" section the button face colour stands in.
Color TsSkinManager::GlobalColor() const
{
    const int32_t i = FindSection("GLOBALINFO");
    return i < 0 ? gfx::ColorToRGB(gfx::clBtnFace) : gfx::ColorToRGB(fRecords.Sections[size_t(i)].Color);
}

// Without the section this returns kKeyColor, not a system colour as its neighbours do.
Color TsSkinManager::GlobalFontColor() const
{
    const int32_t i = FindSection("GLOBALINFO");
    return i < 0 ? kKeyColor : gfx::ColorToRGB(Color(fRecords.Sections[size_t(i)].FontColor[0]));
}

Color TsSkinManager::ActiveEditColor() const
{
    const int32_t i = FindSection("GLOBALINFO");
    return i < 0 ? gfx::ColorToRGB(gfx::clWindow) : gfx::ColorToRGB(fRecords.Sections[size_t(i)].HotColor);
}

// An own image is taken as three columns by two rows, so one of 48 by 32 gives 16 by 16. Other
// masks get the size of their state cell 0, and an invalid index gives an empty size.
gfx::Size TsSkinManager::StateImageSize(int32_t maskIndex) const
{
    if (!IsMaskIndexValid(maskIndex))
        return {0, 0};
    const TsMaskData& m = fRecords.Masks[size_t(maskIndex)];
    if (m.OwnImage)
        return {m.OwnImage->Width() / 3, m.OwnImage->Height() / 2};
    const Rect cell = StateCellOf(m, 0);
    return {cell.Width(), cell.Height()};
}

// Fills names with stored and folder skins, sorted together, and returns a suggestion: the first
// stored skin in stored order, else the first folder by name, else an empty string. A name that is
// both stored and a folder appears twice.
std::string TsSkinManager::ListSkinNames(std::vector<std::string>& names) const
{
    std::vector<std::string> stored, folders;
    for (int i = 0; i < fInternalSkins->Count(); ++i)
        stored.push_back((*fInternalSkins)[i]->Name);
    if (NamesPlatformSkinFolders(fSkinDirectory))
        for (const fs::path& folder : PlatformSkinFolders())
            AddFolderSkins(folder, folders);
    else
        AddFolderSkins(ResolvedSkinDirectory(), folders);
    // unique removes neighbours alone, so equal names found in several folders must be sorted
    // together first.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    names = stored;
    names.insert(names.end(), folders.begin(), folders.end());
    std::sort(names.begin(), names.end());
    if (!stored.empty())
        return stored.front();
    return folders.empty() ? std::string() : folders.front();
}

// Starts from an empty set, so no index of an earlier skin survives, and stops there when inactive
// or without sections. It has to run again whenever the sections or masks change their positions.
void TsSkinManager::_RebuildConstIndexes()
{
    fConst = TsConstIndexes{};
    if (!fActive || fRecords.Sections.empty())
        return;
    fConst.GlobalInfo = FindSection("GLOBALINFO");
    if (fConst.GlobalInfo >= 0) {
        // The order fixes the positions in CheckBoxes: boxes at 0 to 2, radio buttons at 3 to 5,
        // small boxes at 6 to 8, each as checked, unchecked, grayed. "RADIOUNCHECKED" is therefore
        // at 4.
        const char* boxes[] = {"BOXCHECKED",   "BOXUNCHECKED", "BOXGRAYED",      "RADIOCHECKED", "RADIOUNCHECKED",
                               "RADIOGRAYED", "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED"};
        for (size_t i = 0; i < 9; ++i)
            fConst.CheckBoxes[i] = FindMask(fConst.GlobalInfo, "GLOBALINFO", boxes[i]);
    }
    // Collects the indexes of one control part. With directBorders the border mask must be filed
    // under the part's own name; otherwise one inherited from a parent section will do.
    auto part = [this](const char* name, bool glyph, bool textures, bool directBorders) {
        TsConstIndexes::Part p;
        p.Section = FindSection(name);
        p.Borders = directBorders ? FindMaskDirect(name, "BORDERSMASK") : FindMask(p.Section, name, "BORDERSMASK");
        if (glyph && p.Section >= 0)
            p.Glyph = FindMask(p.Section, name, "GLYPHMASK");
        if (textures) {
            p.Pattern = FindTexture(p.Section, name, "PATTERN");
            p.HotPattern = FindTexture(p.Section, name, "HOTPATTERN");
        }
        return p;
    };
    fConst.ComboBtn = part("COMBOBTN", false, true, true);
    // Looked up directly, so a glyph of a parent section is not taken over.
    fConst.ComboBoxGlyph = FindMaskDirect("COMBOBOX", "GLYPHMASK");
    const char* tabs[] = {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"};
    for (size_t i = 0; i < 4; ++i)
        fConst.Tabs[i] = part(tabs[i], false, false, false);
    const char* buttons[] = {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"};
    for (size_t i = 0; i < 4; ++i)
        fConst.ScrollBtns[i] = part(buttons[i], true, true, false);
    // Vertical comes first here, while the bars below begin with horizontal; code that indexes
    // these arrays must respect the difference.
    const char* sliders[] = {"SCROLLSLIDERV", "SCROLLSLIDERH"};
    for (size_t i = 0; i < 2; ++i)
        fConst.Sliders[i] = part(sliders[i], true, true, false);
    const char* bars[] = {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"};
    for (size_t i = 0; i < 4; ++i)
        fConst.ScrollBars[i] = part(bars[i], false, true, false);
}

void RegisterSkinManager() { ui::RegisterClass(TsSkinManager::StaticClass()); }

} // namespace vorlin::skin
