#pragma once
// The FreeType modules a library of ours carries. A start-up draws TrueType fonts only, so it
// sets up their driver, the auto-hinter (which FreeType picks for unhinted TrueType fonts) and
// the anti-aliasing renderer; the rest join when a font file of another kind is opened.
struct FT_LibraryRec_; // FreeType's library (FT_Library)

namespace kt {

// Adds the TrueType modules where they can be named (FreeType linked in), else every module;
// answers whether every module is in.
bool AddFirstFontModules(FT_LibraryRec_* library);
// Adds the modules not yet in, in FreeType's own order, and the properties the environment
// sets for them.
void AddAllFontModules(FT_LibraryRec_* library);

} // namespace kt
