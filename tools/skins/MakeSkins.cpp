// Draws the three shipped skins from their palettes: "Umbra (internal)",
// stored in the main window's definition as sSkinManager1, and the folder
// skins Daylight and Contrast beside the definitions in resources/skins.
// Usage: vorlin_make_skins path/to/frmMain.vfm
#include "SkinWriters.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vorlin::tools;

namespace {

// Umbra: dark slate for long evening use; soft light text, a calm blue accent.
const Palette kUmbra{
    "Umbra (internal)", "A dark slate skin for long evening use: soft light text, calm blue accents.",
    /*Background*/ RGB(50, 57, 76),     /*Surface*/ RGB(60, 68, 91),        /*Raised*/ RGB(60, 69, 94),
    /*Hover*/ RGB(71, 82, 111),         /*Border*/ RGB(22, 26, 36),         /*Text*/ RGB(206, 214, 235),
    /*MutedText*/ RGB(172, 180, 206),   /*Accent*/ RGB(120, 168, 250),      /*Link*/ RGB(150, 190, 255),
    /*Selection*/ RGB(62, 96, 166),     /*SelectionText*/ RGB(255, 255, 255),
    /*Danger*/ RGB(200, 64, 64),        /*Field*/ RGB(197, 208, 235),       /*FieldText*/ RGB(0, 0, 0),
    /*Title*/ RGB(66, 78, 110),         /*TitleText*/ RGB(236, 240, 252),
    /*Radius*/ 4, /*Frame*/ 1, /*Shade*/ 0.05};

// Daylight: light and calm, the feel of a modern desktop.
const Palette kDaylight{
    "Daylight", "A light, calm skin: soft grey surfaces, white fields, dark text, a blue accent.",
    /*Background*/ RGB(246, 245, 244),  /*Surface*/ RGB(250, 250, 249),     /*Raised*/ RGB(237, 237, 235),
    /*Hover*/ RGB(226, 226, 224),       /*Border*/ RGB(190, 186, 182),      /*Text*/ RGB(46, 52, 54),
    /*MutedText*/ RGB(104, 104, 110),   /*Accent*/ RGB(53, 132, 228),       /*Link*/ RGB(26, 95, 180),
    /*Selection*/ RGB(28, 113, 216),    /*SelectionText*/ RGB(255, 255, 255),
    /*Danger*/ RGB(224, 27, 36),        /*Field*/ RGB(255, 255, 255),       /*FieldText*/ RGB(36, 41, 43),
    /*Title*/ RGB(233, 232, 230),       /*TitleText*/ RGB(46, 52, 54),
    /*Radius*/ 5, /*Frame*/ 1, /*Shade*/ 0.04};

// Contrast: high contrast for low vision; white frames two pixels wide, yellow focus.
const Palette kContrast{
    "Contrast", "High contrast for low vision: black surfaces, white text and frames, yellow focus.",
    /*Background*/ RGB(0, 0, 0),        /*Surface*/ RGB(0, 0, 0),           /*Raised*/ RGB(0, 0, 0),
    /*Hover*/ RGB(0, 0, 110),           /*Border*/ RGB(255, 255, 255),      /*Text*/ RGB(255, 255, 255),
    /*MutedText*/ RGB(210, 210, 210),   /*Accent*/ RGB(255, 255, 0),        /*Link*/ RGB(0, 255, 255),
    /*Selection*/ RGB(255, 255, 0),     /*SelectionText*/ RGB(0, 0, 0),
    /*Danger*/ RGB(170, 0, 0),          /*Field*/ RGB(0, 0, 0),             /*FieldText*/ RGB(255, 255, 255),
    /*Title*/ RGB(0, 0, 150),           /*TitleText*/ RGB(255, 255, 255),
    /*Radius*/ 3, /*Frame*/ 2, /*Shade*/ 0};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlin_make_skins path/to/frmMain.vfm\n");
        return 2;
    }
    const SkinModel umbra = DrawSkin(kUmbra, true);
    if (umbra.Masks.size() != 81 || umbra.Sections.size() != 63) {
        std::fprintf(stderr, "Umbra has %zu masks and %zu sections, not 81 and 63\n", umbra.Masks.size(),
                     umbra.Sections.size());
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string form((std::istreambuf_iterator<char>(in)), {});
    // The block replaces an earlier one, or goes right after dbQuery.
    const std::string block = StoredSkinBlock(kUmbra, umbra, DrawSkin(kUmbra, true, 2));
    const size_t old = form.find("  object sSkinManager1: TsSkinManager\n");
    if (old != std::string::npos) {
        const size_t end = form.find("\n  end\n", old);
        form.replace(old, end + 7 - old, block);
    } else {
        const size_t query = form.find("  object dbQuery: TDbQuery\n");
        form.insert(form.find("\n  end\n", query) + 7, block);
    }
    std::ofstream(argv[1], std::ios::binary) << form;
    // The folder skins, beside the form definitions in resources/.
    const std::string resources = std::string(argv[1]).substr(0, std::string(argv[1]).rfind("/forms/"));
    for (const Palette* p : {&kDaylight, &kContrast}) {
        const std::string dir = resources + "/skins/" + p->Name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteFolderSkin(dir, *p, DrawSkin(*p, false), DrawSkin(*p, false, 2));
    }
    std::printf("Umbra: %zu sections, %zu masks; Daylight and Contrast written\n", umbra.Sections.size(),
                umbra.Masks.size());
    return 0;
}
