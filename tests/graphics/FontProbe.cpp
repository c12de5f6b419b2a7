// Finds the faces of the fonts named on the command line as a program does at its start, and
// prints each face's file and how often fontconfig's configuration was loaded.
#include "kt/graphics/FontFace.h"
#include "kt/graphics/FontconfigResolver.h"

#include <cstdio>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        kt::TFont font;
        font.SetName(argv[i]);
        kt::TFontFace* face = kt::TFontFace::Find(font);
        std::printf("%s: %s\n", argv[i], face ? face->FileName().c_str() : "(none)");
    }
    std::printf("configuration loaded %d time(s)\n", kt::TFontconfigResolver::Loads());
}
