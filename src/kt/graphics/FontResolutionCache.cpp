#include "kt/graphics/FontResolutionCache.h"
#include "kt/graphics/CacheFile.h"

#include <cstdlib>
#include <utility>

namespace kt {

namespace {

constexpr const char* kRecordName = "/fonts";

bool Absolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// Whether the world is still as the record saw it: the same context, every path in the same
// state, and every answer a regular file among those paths.
bool StillValid(const TFontRecord& record, const std::vector<std::string>& context,
                bool checkPaths) {
    if (record.Context != context)
        return false;
    if (!checkPaths)
        return true;
    for (const auto& [path, state] : record.Paths)
        if (!Absolute(path) || StatPath(path) != state)
            return false;
    for (const auto& [key, match] : record.Fonts) {
        if (match.File.empty())
            continue;
        auto it = record.Paths.find(match.File);
        if (it == record.Paths.end() || it->second.Kind != TPathKind::File)
            return false;
    }
    return true;
}

} // namespace

TFontResolutionCache::TFontResolutionCache(std::string directory, TFontResolver& resolver)
    : m_directory(std::move(directory)), m_resolver(resolver), m_program(resolver.Program()) {}

std::string TFontResolutionCache::DefaultDirectory() {
    if (const char* enabled = std::getenv("KT_FONT_CACHE"); enabled && std::string(enabled) == "0")
        return {};
    // Relative values are ignored, as the XDG base directory rules ask.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return std::string(cache) + "/ktrotaryswitch";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.cache/ktrotaryswitch";
    return {};
}

std::string TFontResolutionCache::RecordPath() const {
    return m_directory.empty() ? std::string() : m_directory + kRecordName;
}

TFontMatch TFontResolutionCache::Resolve(const TFontRequest& request) {
    TFontKey key{m_program, request};
    if (auto it = m_resolved.find(key); it != m_resolved.end())
        return it->second;
    if (!m_loaded) {
        m_loaded = true;
        if (auto record = ReadValid(!m_deferCheck)) {
            m_recorded = std::move(record->Fonts);
            m_unchecked = m_deferCheck;
            if (m_unchecked)
                m_uncheckedPaths = std::move(record->Paths);
        }
    }
    if (auto it = m_recorded.find(key); it != m_recorded.end() && m_unchecked) {
        // A font file gone or replaced is not opened even once: then everything is checked.
        const std::string& file = it->second.File;
        auto state = m_uncheckedPaths.find(file);
        if (!file.empty() && (state == m_uncheckedPaths.end() || StatPath(file) != state->second))
            m_changedEarly = Check() || m_changedEarly;
    }
    if (auto it = m_recorded.find(key); it != m_recorded.end()) {
        if (m_unchecked)
            m_givenUnchecked[key] = it->second;
        return it->second;
    }
    TFontMatch match = m_resolver.Resolve(request);
    m_resolved[key] = match;
    Save();
    return match;
}

void TFontResolutionCache::DeferCheck() {
    if (!m_loaded)
        m_deferCheck = true;
}

bool TFontResolutionCache::Check() {
    m_deferCheck = false;
    if (!m_unchecked)
        return std::exchange(m_changedEarly, false);
    m_unchecked = false;
    m_uncheckedPaths.clear();
    std::map<TFontKey, TFontMatch> given = std::move(m_givenUnchecked);
    m_givenUnchecked.clear();
    if (ReadValid())
        return false;
    // Out of date: nothing more from it, and what it gave is asked again (and recorded anew).
    m_recorded.clear();
    bool changed = false;
    for (const auto& [key, match] : given) {
        const TFontMatch now = m_resolver.Resolve(key.Request);
        m_resolved[key] = now;
        changed = changed || now != match;
    }
    if (!given.empty())
        Save();
    return changed || std::exchange(m_changedEarly, false);
}

std::optional<TFontRecord> TFontResolutionCache::ReadValid(bool checkPaths) const {
    if (m_directory.empty())
        return std::nullopt;
    std::optional<std::string> text = ReadCacheFile(RecordPath(), TFontRecord::MaxBytes);
    // Before the first frame only this program's answers are read; the check reads it all.
    std::optional<TFontRecord> record = !text        ? std::nullopt
                                        : checkPaths ? ParseFontRecord(*text)
                                                     : ParseFontRecordAnswers(*text, m_program);
    if (!record || !StillValid(*record, m_resolver.Context(), checkPaths))
        return std::nullopt;
    return record;
}

void TFontResolutionCache::Save() {
    if (m_directory.empty())
        return;
    const std::vector<std::string> watched = m_resolver.WatchedPaths();
    if (watched.empty())
        return;
    TFontRecord record;
    record.Context = m_resolver.Context();
    // Read again: another program may have added answers since this one started.
    if (std::optional<TFontRecord> current = ReadValid())
        record.Fonts = std::move(current->Fonts);
    // A record grown too large starts again with this run's answers.
    if (record.Fonts.size() + m_resolved.size() > TFontRecord::MaxFonts)
        record.Fonts.clear();
    for (const auto& [key, match] : m_resolved)
        if (FitsFontRecord(key.Program) && FitsFontRecord(key.Request.Family))
            record.Fonts[key] = match;
    for (const std::string& path : watched)
        if (Absolute(path))
            record.Paths.emplace(path, StatPath(path));
    // An answer naming no regular file is kept for this run only.
    for (auto it = record.Fonts.begin(); it != record.Fonts.end();) {
        const std::string& file = it->second.File;
        TPathState state = Absolute(file) ? StatPath(file) : TPathState{};
        if (!file.empty() && state.Kind != TPathKind::File) {
            it = record.Fonts.erase(it);
            continue;
        }
        if (!file.empty())
            record.Paths[file] = state;
        ++it;
    }
    if (std::optional<std::string> text = FormatFontRecord(record))
        WriteCacheFile(m_directory, RecordPath(), *text);
}

} // namespace kt
