/*
 * Finds the font file for a family, weight and slant through fontconfig. The configuration is
 * loaded once, by the first Resolve, together with a snapshot of the environment that shaped it.
 * Context and WatchedPaths describe what the answers depend on, so a caller can tell when kept
 * answers are out of date.
 */
#include "kt/graphics/FontconfigResolver.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>

namespace kt {

namespace {

// Counts load attempts of all resolvers in the process, failed ones included.
int g_loads = 0;

FcConfig* Config(void* config) {
    return static_cast<FcConfig*>(config);
}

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
    std::vector<std::string> context{"fontconfig " + std::to_string(FcGetVersion())};
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        // An empty variable and an unset one give different entries, "HOME=" and "HOME unset".
        context.push_back(value ? std::string(name) + "=" + value : std::string(name) + " unset");
    }
    return context;
}

// Copies the strings and then frees the list, so the caller must not use it again.
void AddAll(std::vector<std::string>& paths, FcStrList* list) {
    if (!list)
        return;
    while (FcChar8* path = FcStrListNext(list))
        paths.emplace_back(reinterpret_cast<const char*>(path));
    FcStrListDone(list);
}

} // namespace

TFontconfigResolver::~TFontconfigResolver() {
    if (m_config)
        FcConfigDestroy(Config(m_config));
}

int TFontconfigResolver::Loads() {
    return g_loads;
}

std::vector<std::string> TFontconfigResolver::Context() const {
    // After loading, the snapshot is returned, even if the environment has changed since.
    return m_loaded ? m_context : CurrentContext();
}

std::string TFontconfigResolver::Program() const {
    // fontconfig takes the name from the executable's path, not from argv[0].
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    // readlink neither ends the text with a null nor reports truncation, so a completely filled
    // buffer counts as a failure.
    if (n <= 0 || size_t(n) >= sizeof path)
        return {};
    std::string name(path, size_t(n));
    // Without a slash, rfind gives npos, and npos + 1 is 0, which keeps the whole name.
    return name.substr(name.rfind('/') + 1);
}

void TFontconfigResolver::Load() {
    // Set before the outcome is known, so a failed load is not retried; Resolve then returns an
    // empty match.
    m_loaded = true;
    m_context = CurrentContext();
    m_config = FcInitLoadConfigAndFonts();
    ++g_loads;
}

TFontMatch TFontconfigResolver::Resolve(const TFontRequest& request) {
    if (!m_loaded)
        Load();
    TFontMatch found;
    if (!m_config)
        return found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(request.Family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch, which expects a completed pattern. The match
    // is the nearest font, so its family may differ from the one requested.
    FcConfigSubstitute(Config(m_config), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(Config(m_config), pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        found.File = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found.Index);
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

std::vector<std::string> TFontconfigResolver::WatchedPaths() {
    std::vector<std::string> paths;
    if (!m_config)
        return paths; // answers without a configuration are not worth keeping
    FcConfig* config = Config(m_config);
    // The directories of the configuration files too: a file added to conf.d, or an included
    // file that was missing and now exists, changes them.
    AddAll(paths, FcConfigGetConfigFiles(config));
    // The count is fixed beforehand, so the directories being appended are not visited themselves.
    // "/etc/fonts/fonts.conf" adds "/etc/fonts"; a file directly under the root adds nothing.
    for (size_t i = 0, n = paths.size(); i < n; ++i)
        if (size_t slash = paths[i].rfind('/'); slash != std::string::npos && slash > 0)
            paths.push_back(paths[i].substr(0, slash));
    AddAll(paths, FcConfigGetConfigDirs(config));
    AddAll(paths, FcConfigGetFontDirs(config));
    // The user's configuration, read when it appears.
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset and falls back to .config under HOME. These paths
    // are listed whether or not they exist.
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
