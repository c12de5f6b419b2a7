// Draws text as a program's first frame does, with the glyphs kept from its last run, and
// prints what the tests compare: whether a font file was mapped, how many glyphs FreeType
// rendered, and the pixels. Then keeps the glyphs as after a first frame.
//   glyph_probe TEXT [FONT-FILE]   a font file given is drawn as the family "Probe"
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/FontFace.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

bool FontFileMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(".ttf") != std::string::npos || line.find(".otf") != std::string::npos)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    kt::UseGlyphCache();
    if (argc > 2)
        kt::RegisterFontFile("Probe", argv[2]);
    kt::TBitmap bitmap;
    bitmap.SetSize(400, 120);
    kt::TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(kt::clWhite);
    c.FillRect(kt::TRect{0, 0, 400, 120});
    std::set<kt::TFontFace*> faces;
    int y = 0;
    for (const int height : {-13, 20}) {
        for (const bool bold : {false, true}) {
            c.Font().SetName(argc > 2 ? "Probe" : "DejaVu Sans");
            c.Font().SetHeight(height);
            c.Font().SetStyle(bold ? kt::TFontStyles{}.Include(kt::fsBold) : kt::TFontStyles{});
            c.TextOut(2, y, argv[1]);
            y += c.TextExtent(argv[1]).cy + 2;
            faces.insert(c.FontFace());
        }
    }
    int rendered = 0;
    for (kt::TFontFace* face : faces)
        rendered += face->RenderCount();
    std::string pixels;
    for (int row = 0; row < bitmap.Height(); ++row)
        for (int col = 0; col < bitmap.Width(); ++col)
            pixels += std::to_string(c.Pixel(col, row)) + ",";
    std::printf("mapped %d\nrendered %d\npixels %zx\n", FontFileMapped() ? 1 : 0, rendered,
                std::hash<std::string>{}(pixels));
    kt::CheckFontRecord();
}
