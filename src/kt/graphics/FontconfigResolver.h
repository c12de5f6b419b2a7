#pragma once
// Fonts found through fontconfig, whose configuration is loaded on the first Resolve only: a
// program answered from a record never loads it.
#include "kt/Export.h"
#include "kt/graphics/FontResolver.h"

namespace kt {

class KT_API TFontconfigResolver final : public TFontResolver {
public:
    TFontconfigResolver() = default;
    ~TFontconfigResolver() override;
    TFontconfigResolver(const TFontconfigResolver&) = delete;
    TFontconfigResolver& operator=(const TFontconfigResolver&) = delete;

    // fontconfig's version and the environment it reads: configuration (FONTCONFIG_FILE,
    // FONTCONFIG_PATH, FONTCONFIG_SYSROOT, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DATA_DIRS,
    // HOME) and language (FC_LANG, LC_ALL, LC_CTYPE, LANG), as they were when the
    // configuration was loaded.
    std::vector<std::string> Context() const override;
    // The name of the program's file, which fontconfig's rules see as "prgname".
    std::string Program() const override;
    TFontMatch Resolve(const TFontRequest& request) override;
    // The configuration files and their directories, the user's configuration whether it
    // exists or not, and every font directory fontconfig scans or would.
    std::vector<std::string> WatchedPaths() override;

    // How often any resolver of this program has loaded fontconfig's configuration.
    static int Loads();

private:
    void Load();

    void* m_config = nullptr; // FcConfig*, owned; null when loading failed
    bool m_loaded = false;
    std::vector<std::string> m_context; // as it was when loaded
};

} // namespace kt
