#include "classes/StreamDamage.h"

#include "classes/FormStream.h"

#include <algorithm>

namespace kt {

namespace {
// Each try reads the stream again; after this many bytes read in all, no verdict is given.
constexpr size_t kBytesToTry = size_t(256) << 20;
// Bytes taken for 0x0D, in turn, before the evidence is deemed good enough.
constexpr size_t kRepairsEnough = 8;
} // namespace

std::string TextModeDamageNote(std::string_view data) {
    if (data.find('\r') != std::string_view::npos || data.find('\n') == std::string_view::npos)
        return {};
    if (StreamFailureOffset(data, false, nullptr) == std::string::npos)
        return {};
    TLineFeedTrail trail;
    const size_t first = StreamFailureOffset(data, true, &trail);
    // The length in a resource header is read apart from the stream.
    std::vector<size_t> headerLength;
    if (HasResourceHeader(data)) {
        size_t nul = data.find('\0', 3);
        for (size_t at = nul + 3; nul != std::string_view::npos && at < nul + 7; ++at) {
            if (at < data.size() && data[at] == '\n')
                headerLength.push_back(at);
        }
    }
    // Take for 0x0D, in turn, the latest 0x0A read as a type, length or count that lets the
    // stream read further.
    std::string copy(data);
    size_t failure = first;
    std::vector<size_t> taken;
    size_t budget = kBytesToTry;
    while (failure != std::string::npos && taken.size() < kRepairsEnough) {
        std::vector<size_t> candidates;
        for (size_t at : headerLength) {
            if (copy[at] == '\n')
                candidates.push_back(at);
        }
        for (size_t at : trail.Latest())
            candidates.push_back(at);
        bool further = false;
        for (size_t at : candidates) {
            if (budget < data.size())
                return {};
            budget -= data.size();
            copy[at] = '\r';
            TLineFeedTrail next;
            size_t repaired = StreamFailureOffset(copy, true, &next);
            if (repaired == std::string::npos || repaired > failure) {
                failure = repaired;
                trail = next;
                taken.push_back(at);
                further = true;
                break;
            }
            copy[at] = '\n';
        }
        if (!further)
            break;
    }
    // One such byte that lets a truncated or garbled stream read a little further is chance;
    // reading whole, or further twice in turn, is not.
    bool whole = failure == std::string::npos;
    if (!whole && taken.size() < 2)
        return {};
    std::string where = "the 0x0A at offset " + std::to_string(taken[0]);
    if (taken.size() > 1)
        where += " and " + std::to_string(taken.size() - 1) +
                 (taken.size() == 2 ? " later one are" : " later ones are");
    else
        where += " is";
    return "The file looks copied in text mode, every CR byte (0x0D) turned into LF (0x0A): it "
           "holds no 0x0D byte, it stops reading like a form at offset " +
           std::to_string(first) + ", and it reads " +
           (whole ? "whole when " + where + " taken for 0x0D."
                  : "further each time when " + where + " taken for 0x0D in turn.");
}

EReadError WithTextModeDamageNote(const EReadError& error, std::string_view data) {
    std::string note = TextModeDamageNote(data);
    if (note.empty())
        return error;
    return EReadError(error.Message() + ". " + note, error.Offset());
}

} // namespace kt
