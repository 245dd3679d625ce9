// Writes a skin folder as one fuzz input (see SkinArchive.h): pack_skin DIR OUT.
#include "tests/fuzz/SkinArchive.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: fuzz_pack_skin SKIN-FOLDER OUT\n", stderr);
        return 2;
    }
    std::ofstream(argv[2], std::ios::binary) << vorlin::fuzz::PackSkin(argv[1]);
    return 0;
}
