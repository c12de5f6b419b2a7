#pragma once
// Reads the CLIPBOARD selection of another X client, large ones sent in pieces (ICCCM's INCR)
// included. It talks over an X connection of its own: waiting there for the owner's answer
// takes no event from SDL's connection, so input that arrives meanwhile stays queued in order.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

struct _XDisplay;

namespace kt {

class X11SelectionReader {
public:
    // Null when the display cannot be opened.
    static std::unique_ptr<X11SelectionReader> Open(const char* displayName);
    ~X11SelectionReader();

    // UTF-8 text, or nothing when there is no owner, it has no text, or it has not sent all of
    // it within a few seconds.
    std::optional<std::string> ReadClipboard();

private:
    struct Property;
    enum class Answer { Text, Refused, Failed };

    X11SelectionReader(_XDisplay* display, unsigned long window);
    using Deadline = std::chrono::steady_clock::time_point;
    Answer Convert(unsigned long target, Deadline deadline, std::string& text);
    Answer ReadIncrementally(size_t sizeHint, Deadline deadline, std::string& text);
    Property Take();

    _XDisplay* m_display;   // ours, closed with the reader
    unsigned long m_window; // the requestor, an input-only window nobody sees
    unsigned long m_clipboard = 0;
    unsigned long m_utf8 = 0;
    unsigned long m_incr = 0;
    unsigned long m_property = 0; // where owners put the text for us
};

} // namespace kt
