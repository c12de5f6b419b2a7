/*
 * Answers font requests through a fontconfig library opened at run time, and reports what those
 * answers depend on. The first Resolve notes the environment, loads a configuration and keeps both
 * until the resolver goes; later calls reuse them. Context can be asked before or after that load,
 * while WatchedPaths has something to give only after it, since it reads the paths out of the
 * loaded configuration. The table of library functions is shared by the whole process, but each
 * resolver owns its configuration.
 */
#include "kt/graphics/FontconfigResolver.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>

namespace kt {

namespace {

// Counts attempts, not successes: Load raises it even when the library or the configuration could
// not be had.
int g_loads = 0;

// fontconfig is loaded when a font is first looked up rather than when the program starts: with
// the answers on record, a start-up maps neither it nor the XML parser it pulls in.
#define KT_FONTCONFIG_FUNCTIONS(X)                                                                 \
    X(FcConfigDestroy)                                                                             \
    X(FcConfigGetCacheDirs)                                                                        \
    X(FcConfigGetConfigDirs)                                                                       \
    X(FcConfigGetConfigFiles)                                                                      \
    X(FcConfigGetFontDirs)                                                                         \
    X(FcConfigSubstitute)                                                                          \
    X(FcDefaultSubstitute)                                                                         \
    X(FcFontMatch)                                                                                 \
    X(FcInitLoadConfigAndFonts)                                                                    \
    X(FcPatternAddInteger)                                                                         \
    X(FcPatternAddString)                                                                          \
    X(FcPatternCreate)                                                                             \
    X(FcPatternDestroy)                                                                            \
    X(FcPatternGetInteger)                                                                         \
    X(FcPatternGetString)                                                                          \
    X(FcStrListDone)                                                                               \
    X(FcStrListNext)

// One pointer per listed function, typed from the header's declaration. Inside decltype the
// function is named but not used, so this makes no link-time reference to the library.
struct FontconfigApi {
#define KT_FONTCONFIG_MEMBER(f) decltype(&::f) f = nullptr;
    KT_FONTCONFIG_FUNCTIONS(KT_FONTCONFIG_MEMBER)
#undef KT_FONTCONFIG_MEMBER
    std::string File; // the library's file, watched like the configuration
};

// Null when the library or one of its functions is missing: then no font is found.
const FontconfigApi* Fontconfig() {
    // Runs on the first call only and its outcome is kept, failure included: a library missing
    // then is not looked for again in this process.
    static const FontconfigApi* api = [] {
        static FontconfigApi table;
        // RTLD_NOW makes a library with unresolved symbols fail here instead of at some later
        // call. The handle is not closed, because the pointers in the table are used for the rest
        // of the run.
        void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return static_cast<const FontconfigApi*>(nullptr);
        bool complete = true;
// #f hands dlsym the function's name as text, so a function added to the list above is declared,
// looked up and checked without further code.
#define KT_FONTCONFIG_FIND(f)                                                                      \
    table.f = reinterpret_cast<decltype(&::f)>(dlsym(library, #f));                                \
    complete = complete && table.f;
        KT_FONTCONFIG_FUNCTIONS(KT_FONTCONFIG_FIND)
#undef KT_FONTCONFIG_FIND
        if (link_map* map = nullptr; dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map)
            table.File = map->l_name;
        // One missing function gives up the whole table, so callers test a single pointer and then
        // call any member.
        return complete ? static_cast<const FontconfigApi*>(&table) : nullptr;
    }();
    return api;
}

FcConfig* Config(void* config) {
    return static_cast<FcConfig*>(config);
}

// Unset and empty variables give different lines: an empty LANG gives "LANG=", a missing one "LANG
// unset". The order is fixed because the cache compares two contexts element by element.
std::vector<std::string> CurrentContext() {
    static const char* const kVariables[] = {"FONTCONFIG_FILE",
                                             "FONTCONFIG_PATH",
                                             "FONTCONFIG_SYSROOT",
                                             "XDG_CONFIG_HOME",
                                             "XDG_DATA_HOME",
                                             "XDG_DATA_DIRS",
                                             "HOME",
                                             "FC_LANG",
                                             "LC_ALL",
                                             "LC_CTYPE",
                                             "LANG"};
    // The headers' version; the library's own file is watched (WatchedPaths).
    std::vector<std::string> context{"fontconfig " + std::to_string(FC_VERSION)};
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        context.push_back(value ? std::string(name) + "=" + value : std::string(name) + " unset");
    }
    return context;
}

// Copies the strings and then frees the list, so the caller must not use `list` afterwards. A null
// list adds nothing.
void AddAll(const FontconfigApi& fc, std::vector<std::string>& paths, FcStrList* list) {
    if (!list)
        return;
    while (FcChar8* path = fc.FcStrListNext(list))
        paths.emplace_back(reinterpret_cast<const char*>(path));
    fc.FcStrListDone(list);
}

} // namespace

TFontconfigResolver::~TFontconfigResolver() {
    // m_config is set only when Fontconfig() gave a table, and that result does not change later,
    // so the table needs no test here.
    if (m_config)
        Fontconfig()->FcConfigDestroy(Config(m_config));
}

int TFontconfigResolver::Loads() {
    return g_loads;
}

std::vector<std::string> TFontconfigResolver::Context() const {
    // After a load the noted environment wins over the live one: a variable changed since then had
    // no part in the configuration and must not be recorded beside its answers.
    return m_loaded ? m_context : CurrentContext();
}

std::string TFontconfigResolver::Program() const {
    // fontconfig takes the name from the executable's path, not from argv[0].
    char path[4096];
    // readlink writes no terminating zero, so the length comes from n. A result that fills the
    // buffer may have been cut short and gives an empty name.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || size_t(n) >= sizeof path)
        return {};
    std::string name(path, size_t(n));
    // "/usr/bin/demo" gives "demo". Without a slash, npos + 1 wraps to 0 and the whole name is
    // kept.
    return name.substr(name.rfind('/') + 1);
}

void TFontconfigResolver::Load() {
    // Set whatever the outcome, so a failed load is not repeated: this resolver then gives empty
    // matches and no watched paths.
    m_loaded = true;
    // Taken before fontconfig reads the environment, so that it describes what the configuration
    // is built from.
    m_context = CurrentContext();
    // The configuration returned belongs to this object and is not made fontconfig's current one,
    // which is why later calls pass it explicitly.
    if (const FontconfigApi* fc = Fontconfig())
        m_config = fc->FcInitLoadConfigAndFonts();
    ++g_loads;
}

TFontMatch TFontconfigResolver::Resolve(const TFontRequest& request) {
    if (!m_loaded)
        Load();
    TFontMatch found;
    if (!m_config)
        return found;
    const FontconfigApi& fc = *Fontconfig();
    FcPattern* pattern = fc.FcPatternCreate();
    fc.FcPatternAddString(pattern, FC_FAMILY,
                          reinterpret_cast<const FcChar8*>(request.Family.c_str()));
    fc.FcPatternAddInteger(pattern, FC_WEIGHT, request.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.FcPatternAddInteger(pattern, FC_SLANT, request.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The order matters: the configuration's rules edit the request first, then the defaults fill
    // what is still unset, and FcFontMatch expects both to have been done.
    fc.FcConfigSubstitute(Config(m_config), pattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = fc.FcFontMatch(Config(m_config), pattern, &result);
    FcChar8* file = nullptr;
    if (match && fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to `match`, so it is copied before the match is destroyed.
        found.File = reinterpret_cast<const char*>(file);
        // The result needs no test: without an index in the match, found.Index keeps its 0, the
        // first face.
        fc.FcPatternGetInteger(match, FC_INDEX, 0, &found.Index);
    }
    if (match)
        fc.FcPatternDestroy(match);
    fc.FcPatternDestroy(pattern);
    return found;
}

std::vector<std::string> TFontconfigResolver::WatchedPaths() {
    std::vector<std::string> paths;
    if (!m_config)
        return paths; // answers without a configuration are not worth keeping
    const FontconfigApi& fc = *Fontconfig();
    FcConfig* config = Config(m_config);
    // The directories of the configuration files too: a file added to conf.d, or an included
    // file that was missing and now exists, changes them.
    AddAll(fc, paths, fc.FcConfigGetConfigFiles(config));
    // n is fixed beforehand because the loop appends to the list it walks.
    // "/etc/fonts/conf.d/10-a.conf" adds "/etc/fonts/conf.d"; a file directly under the root adds
    // nothing. Repeats are harmless, as the cache keeps paths in a map.
    for (size_t i = 0, n = paths.size(); i < n; ++i)
        if (size_t slash = paths[i].rfind('/'); slash != std::string::npos && slash > 0)
            paths.push_back(paths[i].substr(0, slash));
    AddAll(fc, paths, fc.FcConfigGetConfigDirs(config));
    AddAll(fc, paths, fc.FcConfigGetFontDirs(config));
    AddAll(fc, paths, fc.FcConfigGetCacheDirs(config));
    if (!fc.File.empty())
        paths.push_back(fc.File);
    // The user's configuration, read when it appears.
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset, so HOME=/home/u then gives /home/u/.config. With
    // neither variable the user's paths are left out.
    std::string user = xdg && *xdg ? std::string(xdg) : home ? std::string(home) + "/.config" : "";
    if (!user.empty())
        for (const char* name : {"/fontconfig", "/fontconfig/conf.d", "/fontconfig/fonts.conf"})
            paths.push_back(user + name);
    if (home)
        for (const char* name : {"/.fonts.conf", "/.fonts.conf.d"})
            paths.push_back(home + std::string(name));
    return paths;
}

} // namespace kt
