#include "kt/platform/sdl/X11SelectionReader.h"

#include "kt/platform/sdl/SdlApi.h"
#include "kt/platform/xshared/XLatin1Text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <poll.h>

namespace kt {

namespace {

using Clock = std::chrono::steady_clock;

// An owner that is gone, hung or slow must not freeze the program: the whole paste, every
// piece of it included, gets this long.
constexpr auto kPatience = std::chrono::seconds(3);
// A sender that never stops must not take all memory.
constexpr size_t kMaxText = size_t(256) << 20;
constexpr long kWholeProperty = INT_MAX / 4; // in 32-bit units

// Every event on this connection is about our one window, so the others can go.
template <class Match>
bool WaitFor(Display* display, Match match, Clock::time_point deadline, XEvent& event) {
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (match(event))
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (poll(&fd, 1, int(left.count()) + 1) < 0 && errno != EINTR)
            return false;
    }
}

void AppendText(std::string& to, Atom type, const std::string& bytes) {
    if (type == XA_STRING)
        AppendLatin1AsUtf8(to, bytes);
    else
        to += bytes;
}

} // namespace

struct X11SelectionReader::Property {
    Atom Type = None;
    int Format = 0;
    std::string Bytes{}; // of a format-8 property
    long First = 0;      // the first item of a format-32 property
};

std::unique_ptr<X11SelectionReader> X11SelectionReader::Open(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                      CopyFromParent, CWEventMask, &attributes);
    return std::unique_ptr<X11SelectionReader>(new X11SelectionReader(display, window));
}

X11SelectionReader::X11SelectionReader(Display* display, Window window)
    : m_display(display), m_window(window) {
    m_clipboard = XInternAtom(display, "CLIPBOARD", False);
    m_utf8 = XInternAtom(display, "UTF8_STRING", False);
    m_incr = XInternAtom(display, "INCR", False);
    m_property = XInternAtom(display, "KT_SELECTION", False);
}

X11SelectionReader::~X11SelectionReader() {
    XCloseDisplay(m_display);
}

std::optional<std::string> X11SelectionReader::ReadClipboard() {
    // Whatever an abandoned transfer left queued would be taken for the answer to this one.
    XSync(m_display, True);
    if (XGetSelectionOwner(m_display, m_clipboard) == None)
        return std::nullopt;
    const Deadline deadline = Clock::now() + kPatience;
    for (const Atom target : {Atom(m_utf8), XA_STRING}) {
        std::string text;
        switch (Convert(target, deadline, text)) {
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

X11SelectionReader::Answer X11SelectionReader::Convert(Atom target, Deadline deadline,
                                                       std::string& text) {
    XDeleteProperty(m_display, m_window, m_property);
    XConvertSelection(m_display, m_clipboard, target, m_property, m_window, CurrentTime);
    XEvent event;
    const auto answered = [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.selection == m_clipboard &&
               e.xselection.target == target;
    };
    if (!WaitFor(m_display, answered, deadline, event))
        return Answer::Failed;
    if (event.xselection.property == None)
        return Answer::Refused;
    Property property = Take();
    if (property.Type == m_incr && property.Format == 32)
        return ReadIncrementally(size_t(std::max(property.First, 0L)), deadline, text);
    if (property.Format != 8)
        return Answer::Failed;
    AppendText(text, property.Type, property.Bytes);
    return Answer::Text;
}

// The owner sent only a size: taking the INCR property asked for the first piece, and taking
// each piece asks for the next, until an empty one ends the text.
X11SelectionReader::Answer X11SelectionReader::ReadIncrementally(size_t sizeHint, Deadline deadline,
                                                                 std::string& text) {
    text.reserve(std::min(sizeHint, kMaxText));
    const auto written = [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == m_window &&
               e.xproperty.atom == m_property && e.xproperty.state == PropertyNewValue;
    };
    for (;;) {
        XEvent event;
        if (!WaitFor(m_display, written, deadline, event))
            return Answer::Failed;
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
X11SelectionReader::Property X11SelectionReader::Take() {
    Property property;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, m_window, m_property, 0, kWholeProperty, True,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return property;
    if (after == 0) {
        property.Type = type;
        property.Format = format;
        if (data && format == 8)
            property.Bytes.assign(reinterpret_cast<const char*>(data), count);
        else if (data && format == 32 && count > 0)
            property.First = reinterpret_cast<const long*>(data)[0];
    }
    if (data)
        XFree(data);
    return property;
}

} // namespace kt
