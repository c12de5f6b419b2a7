// Fuzz target for icon files: reads the input as an .ico file; what reads must write as a new
// file (every image a 32-bit bitmap or PNG) that reads back to the same pixels.
#include "FuzzFinding.h"
#include "kt/graphics/Icon.h"
#include "kt/sysutils/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<kt::TIconImage> images;
    try {
        images = kt::DecodeIconFile(input);
    } catch (const kt::EInvalidGraphic&) {
        return 0;
    }
    try {
        const std::vector<kt::TIconImage> again = kt::DecodeIconFile(kt::EncodeIconFile(images));
        if (again.size() != images.size())
            Finding("the written icon holds another number of images", "");
        for (size_t i = 0; i < images.size(); ++i)
            if (again[i].Pixels != images[i].Pixels)
                Finding("the written icon reads back other pixels", std::to_string(i));
    } catch (const kt::EInvalidGraphic& e) {
        Finding("the written icon does not read back", e.Message());
    }
    return 0;
}
