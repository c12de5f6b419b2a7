#include "kt/classes/StreamDamage.h"

#include "kt/classes/FormStream.h"

namespace kt {

namespace {
// Each try reads the stream again; after this many bytes read in all, no verdict is given.
constexpr size_t kBytesToTry = size_t(256) << 20;
// Bytes taken for 0x0D, in turn, before the evidence is deemed good enough.
constexpr size_t kRepairsEnough = 8;
} // namespace

std::optional<TLineFeedRepair> RepairLineFeeds(std::string_view data) {
    TLineFeedRepair repair;
    TLineFeedTrail trail;
    repair.StopsAt = StreamFailureOffset(data, true, &trail);
    if (repair.StopsAt == std::string::npos)
        return std::nullopt;
    // The length in a resource header is read apart from the stream.
    std::vector<size_t> headerLength;
    size_t nul = HasResourceHeader(data) ? data.find('\0', 3) : std::string_view::npos;
    if (nul != std::string_view::npos) {
        for (size_t at = nul + 3; at < nul + 7 && at < data.size(); ++at) {
            if (data[at] == '\n')
                headerLength.push_back(at);
        }
    }
    // Take for 0x0D, in turn, the latest 0x0A read as a type, length or count that lets the
    // stream read further.
    std::string copy(data);
    size_t failure = repair.StopsAt;
    size_t budget = kBytesToTry;
    while (failure != std::string::npos && repair.Taken.size() < kRepairsEnough) {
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
                return std::nullopt;
            budget -= data.size();
            copy[at] = '\r';
            TLineFeedTrail next;
            size_t repaired = StreamFailureOffset(copy, true, &next);
            if (repaired == std::string::npos || repaired > failure) {
                failure = repaired;
                trail = next;
                repair.Taken.push_back(at);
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
    repair.Whole = failure == std::string::npos;
    if (!repair.Whole && repair.Taken.size() < 2)
        return std::nullopt;
    return repair;
}

std::string TextModeDamageNote(std::string_view data) {
    if (data.find('\r') != std::string_view::npos || data.find('\n') == std::string_view::npos)
        return {};
    std::optional<TLineFeedRepair> repair = RepairLineFeeds(data);
    if (!repair)
        return {};
    std::string where = "the 0x0A at offset " + std::to_string(repair->Taken[0]);
    size_t later = repair->Taken.size() - 1;
    if (later > 0)
        where +=
            " and " + std::to_string(later) + (later == 1 ? " later one are" : " later ones are");
    else
        where += " is";
    return "The file looks copied in text mode, every CR byte (0x0D) turned into LF (0x0A): it "
           "holds no 0x0D byte, it stops reading like a form at offset " +
           std::to_string(repair->StopsAt) + ", and it reads " +
           (repair->Whole ? "whole when " + where + " taken for 0x0D."
                          : "further each time when " + where + " taken for 0x0D in turn.");
}

EReadError WithTextModeDamageNote(const EReadError& error, std::string_view data) {
    std::string note = TextModeDamageNote(data);
    if (note.empty())
        return error;
    return EReadError(error.Message() + ". " + note, error.Offset());
}

} // namespace kt
