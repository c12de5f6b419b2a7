#include "kt/graphics/FontModules.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

// FreeType's module classes are visible where it is linked in, hidden in its shared library:
// weak, they are null there.
extern "C" {
extern const FT_Module_Class tt_driver_class __attribute__((weak));
extern const FT_Module_Class sfnt_module_class __attribute__((weak));
extern const FT_Module_Class autofit_module_class __attribute__((weak));
extern const FT_Module_Class ft_smooth_renderer_class __attribute__((weak));
extern const FT_Module_Class psnames_module_class __attribute__((weak));
}

namespace kt {

bool AddFirstFontModules(FT_Library library) {
    // In the order FT_Add_Default_Modules adds them, so that drivers and renderers are tried
    // in the same order as with every module in.
    const FT_Module_Class* first[] = {&tt_driver_class, &sfnt_module_class, &autofit_module_class,
                                      &ft_smooth_renderer_class, &psnames_module_class};
    for (const FT_Module_Class* module : first)
        if (!module) {
            AddAllFontModules(library);
            return true;
        }
    for (const FT_Module_Class* module : first)
        if (FT_Add_Module(library, module) != 0) {
            AddAllFontModules(library);
            return true;
        }
    FT_Set_Default_Properties(library);
    return false;
}

void AddAllFontModules(FT_Library library) {
    // Those already in are kept (FreeType refuses a module of the same version).
    FT_Add_Default_Modules(library);
    FT_Set_Default_Properties(library);
}

} // namespace kt
