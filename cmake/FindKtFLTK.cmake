# FLTK 1.3 as the target KtFLTK::fltk: its library and headers, and the X libraries a static
# FLTK would need are left to its shared library.
find_path(KT_FLTK_INCLUDE_DIR FL/Fl.H)
find_library(KT_FLTK_LIBRARY fltk)
if(KT_FLTK_INCLUDE_DIR AND KT_FLTK_LIBRARY AND NOT TARGET KtFLTK::fltk)
    add_library(KtFLTK::fltk UNKNOWN IMPORTED GLOBAL)
    set_target_properties(KtFLTK::fltk PROPERTIES
        IMPORTED_LOCATION "${KT_FLTK_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${KT_FLTK_INCLUDE_DIR}")
endif()
