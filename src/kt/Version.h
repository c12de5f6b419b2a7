#pragma once
// The version of the toolkit and of the switch controls, for the preprocessor and for code.
// The build takes its project version from the three numbers below (CMakeLists.txt reads
// them), so the libraries, the packages and this header always agree.
//
//   #if KT_VERSION >= KT_MAKE_VERSION(1, 1, 0)   // compiled against 1.1.0 or later
//   std::puts(kt::VersionText);                   // "1.1.0"
#define KT_VERSION_MAJOR 1
#define KT_VERSION_MINOR 1
#define KT_VERSION_PATCH 0

// One number that orders versions: 1.1.0 is 10100.
#define KT_MAKE_VERSION(major, minor, patch) ((major)*10000 + (minor)*100 + (patch))
#define KT_VERSION KT_MAKE_VERSION(KT_VERSION_MAJOR, KT_VERSION_MINOR, KT_VERSION_PATCH)

#define KT_VERSION_TEXT_(major, minor, patch) #major "." #minor "." #patch
#define KT_VERSION_TEXT_OF(major, minor, patch) KT_VERSION_TEXT_(major, minor, patch)
// "1.1.0"
#define KT_VERSION_STRING KT_VERSION_TEXT_OF(KT_VERSION_MAJOR, KT_VERSION_MINOR, KT_VERSION_PATCH)

namespace kt {

inline constexpr int VersionMajor = KT_VERSION_MAJOR;
inline constexpr int VersionMinor = KT_VERSION_MINOR;
inline constexpr int VersionPatch = KT_VERSION_PATCH;
inline constexpr const char* VersionText = KT_VERSION_STRING;

} // namespace kt
