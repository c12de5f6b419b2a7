#include "kt/platform/x11/XcbSelectionReader.h"

#include "kt/platform/xshared/XLatin1Text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kt {

namespace {

// An owner that is gone, hung or slow must not freeze the program: the whole paste, every
// piece of it included, gets this long.
constexpr auto kPatience = std::chrono::seconds(3);
// A sender that never stops must not take all memory.
constexpr size_t kMaxText = size_t(256) << 20;
constexpr uint32_t kWholeProperty = UINT32_MAX / 4; // in 32-bit units

void AppendText(std::string& to, xcb_atom_t type, const std::string& bytes) {
    if (type == XCB_ATOM_STRING)
        AppendLatin1AsUtf8(to, bytes);
    else
        to += bytes;
}

} // namespace

XcbSelectionReader::XcbSelectionReader(XcbConnection& connection, xcb_window_t window,
                                       const SelectionAtoms& atoms)
    : m_connection(connection), m_window(window), m_atoms(atoms) {}

std::optional<std::string> XcbSelectionReader::Read(xcb_atom_t selection, xcb_timestamp_t time) {
    const TimePoint deadline = Clock::now() + kPatience;
    for (const xcb_atom_t target : {m_atoms.Utf8, xcb_atom_t(XCB_ATOM_STRING)}) {
        std::string text;
        switch (Convert(selection, target, time, deadline, text)) {
        case Answer::Text:
            return text;
        case Answer::Refused:
            continue;
        case Answer::Failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

XcbSelectionReader::Answer XcbSelectionReader::Convert(xcb_atom_t selection, xcb_atom_t target,
                                                       xcb_timestamp_t time, TimePoint deadline,
                                                       std::string& text) {
    xcb_connection_t* c = m_connection.Get();
    xcb_delete_property(c, m_window, m_atoms.Transfer);
    xcb_convert_selection(c, m_window, selection, target, m_atoms.Transfer, time);
    m_connection.Flush();
    const auto ours = [&](const xcb_generic_event_t& e) {
        return IsOurProperty(e) ||
               ((e.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == m_window);
    };
    for (;;) {
        const XcbEvent event = m_connection.WaitFor(ours, deadline);
        if (!event)
            return Answer::Failed;
        // What the owner wrote before it answered, and what a transfer given up on left.
        if (IsOurProperty(*event))
            continue;
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*event);
        // An owner that woke late may still answer an earlier paste: its time tells.
        if (notify.selection != selection || notify.target != target ||
            (notify.time != time && notify.time != XCB_CURRENT_TIME))
            continue;
        if (notify.property == XCB_ATOM_NONE)
            return Answer::Refused;
        break;
    }
    const Property property = Take();
    if (property.Type == m_atoms.Incr && property.Format == 32)
        return ReadIncrementally(property.First, deadline, text);
    if (property.Format != 8)
        return Answer::Failed;
    AppendText(text, property.Type, property.Bytes);
    return Answer::Text;
}

// The owner sent only a size: taking the INCR property asked for the first piece, and taking
// each piece asks for the next, until an empty one ends the text.
XcbSelectionReader::Answer
XcbSelectionReader::ReadIncrementally(size_t sizeHint, TimePoint deadline, std::string& text) {
    text.reserve(std::min(sizeHint, size_t(16) << 20));
    const auto ours = [&](const xcb_generic_event_t& e) { return IsOurProperty(e); };
    for (;;) {
        const XcbEvent event = m_connection.WaitFor(ours, deadline);
        if (!event)
            return Answer::Failed;
        if (reinterpret_cast<const xcb_property_notify_event_t&>(*event).state !=
            XCB_PROPERTY_NEW_VALUE)
            continue;
        const Property piece = Take();
        if (piece.Format != 8 || text.size() + piece.Bytes.size() > kMaxText)
            return Answer::Failed;
        if (piece.Bytes.empty())
            return Answer::Text;
        AppendText(text, piece.Type, piece.Bytes);
    }
}

// Takes the whole property and deletes it, which is also what tells an incremental sender to go
// on.
XcbSelectionReader::Property XcbSelectionReader::Take() {
    xcb_connection_t* c = m_connection.Get();
    const XcbReply<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(c,
                               xcb_get_property(c, true, m_window, m_atoms.Transfer,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kWholeProperty),
                               nullptr)};
    Property property;
    if (reply && reply->bytes_after == 0) {
        property.Type = reply->type;
        property.Format = reply->format;
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const size_t size = size_t(xcb_get_property_value_length(reply.get()));
        if (reply->format == 8)
            property.Bytes.assign(data, size);
        else if (reply->format == 32 && size >= 4)
            std::memcpy(&property.First, data, 4);
    }
    return property;
}

bool XcbSelectionReader::IsOurProperty(const xcb_generic_event_t& event) const {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    return e.window == m_window && e.atom == m_atoms.Transfer;
}

} // namespace kt
