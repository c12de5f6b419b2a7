// Fuzz target for cursor files of a theme (the Wayland platform reads them itself): what reads
// must be an image within its bounds, whatever the size asked for.
#include "FuzzFinding.h"
#include "kt/platform/wayland/XcursorFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int wanted : {1, 24, 48, 4096}) {
        const std::optional<kt::XcursorImage> image = kt::ReadXcursor(input, wanted);
        if (!image)
            continue;
        if (image->Width <= 0 || image->Height <= 0 || image->Width > 1024 || image->Height > 1024)
            Finding("an image of a size out of bounds", std::to_string(image->Width));
        if (image->Pixels.size() != size_t(image->Width) * size_t(image->Height))
            Finding("pixels that do not fill the image", std::to_string(image->Pixels.size()));
        if (image->HotX < 0 || image->HotX > image->Width || image->HotY < 0 ||
            image->HotY > image->Height)
            Finding("a hot spot outside the image", std::to_string(image->HotX));
    }
    return 0;
}
