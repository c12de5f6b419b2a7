#pragma once
// Font answers kept across runs, so that a program whose fonts were all found before starts
// without loading fontconfig's configuration: about 60 files and 30 caches read, a megabyte of
// memory and half the CPU time of the demo's start-up.
//
// The record (FontRecord.h) holds the answers with what they depend on: the resolver's context
// (library version, environment) and the state of every watched path and answered font file.
// It is trusted only while all of that is unchanged, checked with stat() alone; any difference
// drops it whole. A request it does not answer goes to the resolver, and the answer is added:
// written to a new file renamed over the old, so a crash or a second program never leaves half
// a record (two programs adding at once may lose one answer, asked for again next time).
#include "kt/Export.h"
#include "kt/graphics/FontRecord.h"
#include "kt/graphics/FontResolver.h"

#include <map>
#include <optional>
#include <string>

namespace kt {

class KT_API TFontResolutionCache {
public:
    // `directory` holds the record; empty: no record, every request goes to the resolver.
    TFontResolutionCache(std::string directory, TFontResolver& resolver);

    TFontMatch Resolve(const TFontRequest& request);

    // Until Check, answers come from the record without the stat() of every path it depends
    // on (some 90): only its context and the answer's own file are compared, so a first frame
    // need not wait. Asked before the first Resolve.
    void DeferCheck();
    // Checks the record now if DeferCheck left it unchecked; when it no longer holds, asks the
    // resolver again what it answered from it. True when an answer given differs.
    bool Check();

    // $XDG_CACHE_HOME/ktrotaryswitch, else $HOME/.cache/ktrotaryswitch; empty when neither
    // names an absolute directory, or when KT_FONT_CACHE=0 turns the record off.
    static std::string DefaultDirectory();
    // The record's file ("" without a directory).
    std::string RecordPath() const;

private:
    std::optional<TFontRecord> ReadValid(bool checkPaths = true) const;
    void Save();

    std::string m_directory;
    TFontResolver& m_resolver;
    std::string m_program;
    bool m_loaded = false;
    bool m_deferCheck = false;
    bool m_unchecked = false; // answers given from a record not yet checked
    std::map<TFontKey, TFontMatch> m_givenUnchecked;
    std::map<std::string, TPathState> m_uncheckedPaths; // of the unchecked record
    bool m_changedEarly = false;                        // a check made early found a changed answer
    std::map<TFontKey, TFontMatch> m_recorded;          // from a valid record
    std::map<TFontKey, TFontMatch> m_resolved;          // asked of the resolver in this run
};

} // namespace kt
