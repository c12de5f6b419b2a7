#pragma once
// Binary form files copied as text by a tool that turned every CR byte (0x0D) into LF (0x0A):
// a length of 13 becomes 10, a nil (13) becomes a binary value (10), and the stream soon fails
// to read, or reads names of garbage. The damage is named only on good evidence: the stream
// stops reading like a real one (it fails, or a class, component or property name or a set
// element is no identifier), the file holds no 0x0D byte at all (real forms nearly always do,
// if only in TextHeight = 13), and 0x0A bytes that the reader took as a type, a length or a
// count, taken for 0x0D instead one after the other, let it read on like a real one: whole,
// or further at least twice in turn. One such
// byte that lets a truncated or garbled stream read a little further is chance: cut and
// garbled copies of the corpus files show it now and then, but never twice in turn. (How far
// the damaged stream reads on into garbage is no measure: by chance it can go further than
// the repaired one, which stops at the next damaged byte.)
#include "kt/Export.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/ValueReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

// A sentence on the damage when the form file `data` shows it (see above); empty otherwise,
// also when it reads like a real one.
KT_API std::string TextModeDamageNote(std::string_view data);

// The evidence above apart from the look for 0x0D bytes: where the stream first stops reading
// like a form, and the 0x0A bytes that, taken for 0x0D in turn, let it read on; nullopt when
// it reads like a form as it is or they give no good evidence.
struct KT_API TLineFeedRepair {
    size_t StopsAt = 0;
    std::vector<size_t> Taken;
    bool Whole = false; // the stream reads whole with all of them taken for 0x0D
};
KT_API std::optional<TLineFeedRepair> RepairLineFeeds(std::string_view data);

// `error` with that sentence after its message, when there is one.
KT_API EReadError WithTextModeDamageNote(const EReadError& error, std::string_view data);

// Where the converter's reading of the form file `data` fails (its offset in `data`), or npos
// when it reads whole; with `requireNames`, a class, component or property name that is no
// identifier is a failure too. The 0x0A bytes it took as types, lengths and counts go into
// `trail` (when given).
KT_API size_t StreamFailureOffset(std::string_view data, bool requireNames, TLineFeedTrail* trail);

} // namespace kt
