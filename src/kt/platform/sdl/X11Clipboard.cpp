#include "kt/platform/sdl/X11Clipboard.h"
#include "kt/platform/sdl/X11SelectionReader.h"
#include "kt/platform/sdl/X11Window.h"

#include "kt/platform/sdl/SdlApi.h"
#include "kt/platform/xshared/XLatin1Text.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

namespace kt {

namespace {

using Clock = std::chrono::steady_clock;

// A requestor that takes no piece for this long has given up.
constexpr auto kAbandoned = std::chrono::seconds(10);

// Requests about other clients' windows fail when those are gone, and Xlib's default handler
// would end the program for it.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : m_display(display) {
        XSync(display, False); // errors of earlier requests belong to their makers
        s_failed = false;
        m_previous = XSetErrorHandler(Record);
    }
    ~ErrorTrap() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool Failed() {
        XSync(m_display, False);
        return s_failed;
    }

private:
    static int Record(Display*, XErrorEvent*) {
        s_failed = true;
        return 0;
    }

    static inline bool s_failed = false;
    Display* m_display;
    XErrorHandler m_previous;
};

using SharedText = std::shared_ptr<const std::string>;

// A text too large for one request, handed over a piece each time the requestor deletes the
// property it read.
struct Transfer {
    Window Requestor = None;
    Atom Property = None;
    Atom Type = None;
    SharedText Data{}; // kept when the clipboard changes meanwhile
    size_t Sent = 0;
    Clock::time_point Touched{};
};

class SelectionOwner final : public X11Clipboard {
public:
    explicit SelectionOwner(Display* display);
    ~SelectionOwner() override;

    std::string Text() override;
    void SetText(const std::string& text) override;

private:
    static int OnSdlEvent(void* self, SDL_Event* event);
    void Handle(const XEvent& event);
    void Answer(const XSelectionRequestEvent& request);
    bool Convert(Window requestor, Atom property, Atom target);
    void Send(Window requestor, Atom property, Atom type, SharedText data);
    void Continue(Window requestor, Atom property);
    // Callers hold an ErrorTrap: the requestor may be gone.
    void Forget(Window requestor, Atom property);
    void ForgetAbandoned();
    Time ServerTime();
    void Listen();

    Display* m_display; // SDL's, open for as long as we are
    Window m_window;    // the owner of our selection, never shown
    Atom m_clipboard, m_targets, m_timestamp, m_utf8, m_plainUtf8, m_textTarget, m_incr;
    Atom m_stamp;         // a property of our own window, touched to learn the server's time
    size_t m_piece;       // the most written in one request
    SharedText m_owned{}; // null unless we own the clipboard
    Time m_ownedSince = CurrentTime;
    std::vector<Transfer> m_transfers;
    std::unique_ptr<X11SelectionReader> m_reader{}; // opened on the first paste from elsewhere
    bool m_listening = false;
};

SelectionOwner::SelectionOwner(Display* display) : m_display(display) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                             InputOnly, CopyFromParent, CWEventMask, &attributes);
    m_clipboard = XInternAtom(display, "CLIPBOARD", False);
    m_targets = XInternAtom(display, "TARGETS", False);
    m_timestamp = XInternAtom(display, "TIMESTAMP", False);
    m_utf8 = XInternAtom(display, "UTF8_STRING", False);
    m_plainUtf8 = XInternAtom(display, "text/plain;charset=utf-8", False);
    m_textTarget = XInternAtom(display, "TEXT", False);
    m_incr = XInternAtom(display, "INCR", False);
    m_stamp = XInternAtom(display, "KT_TIMESTAMP", False);
    // One piece fits a request of the core protocol, which every server takes.
    m_piece = size_t(XMaxRequestSize(display)) * 4 - 64;
    SDL_AddEventWatch(OnSdlEvent, this);
}

SelectionOwner::~SelectionOwner() {
    SDL_DelEventWatch(OnSdlEvent, this);
    if (m_listening)
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    XDestroyWindow(m_display, m_window);
    XFlush(m_display);
}

std::string SelectionOwner::Text() {
    // Asking ourselves would wait for an answer that only our own loop could give.
    if (m_owned && XGetSelectionOwner(m_display, m_clipboard) == m_window)
        return *m_owned;
    if (!m_reader)
        m_reader = X11SelectionReader::Open(XDisplayString(m_display));
    if (!m_reader)
        return {};
    return m_reader->ReadClipboard().value_or(std::string());
}

void SelectionOwner::SetText(const std::string& text) {
    m_owned = std::make_shared<const std::string>(text);
    m_ownedSince = ServerTime();
    XSetSelectionOwner(m_display, m_clipboard, m_window, m_ownedSince);
    if (XGetSelectionOwner(m_display, m_clipboard) != m_window)
        m_owned.reset();
    Listen();
}

// ICCCM wants the time of the change of owner, not CurrentTime: a zero-length append to our
// own window makes the server tell it. The predicate leaves every other event to SDL.
Time SelectionOwner::ServerTime() {
    static const unsigned char kNothing = 0;
    XChangeProperty(m_display, m_window, m_stamp, XA_STRING, 8, PropModeAppend, &kNothing, 0);
    XEvent event;
    XIfEvent(
        m_display, &event,
        [](Display*, XEvent* e, XPointer self) -> Bool {
            const auto* owner = reinterpret_cast<const SelectionOwner*>(self);
            return e->type == PropertyNotify && e->xproperty.window == owner->m_window &&
                   e->xproperty.atom == owner->m_stamp;
        },
        reinterpret_cast<XPointer>(this));
    return event.xproperty.time;
}

// SDL passes X events for windows it does not know on only as SYSWM events, one for every X
// event it reads: those are on only while there is something to serve.
void SelectionOwner::Listen() {
    const bool needed = m_owned || !m_transfers.empty();
    if (needed == m_listening)
        return;
    m_listening = needed;
    SDL_EventState(SDL_SYSWMEVENT, needed ? SDL_ENABLE : SDL_DISABLE);
}

int SelectionOwner::OnSdlEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11)
        static_cast<SelectionOwner*>(self)->Handle(event->syswm.msg->msg.x11.event);
    return 1;
}

void SelectionOwner::Handle(const XEvent& event) {
    if (event.xany.display != m_display)
        return;
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner == m_window)
            Answer(event.xselectionrequest);
        break;
    case SelectionClear:
        // A late notice of a loss that a newer SetText has undone is no loss.
        if (event.xselectionclear.window == m_window &&
            event.xselectionclear.selection == m_clipboard &&
            event.xselectionclear.time >= m_ownedSince)
            m_owned.reset();
        break;
    case PropertyNotify:
        if (event.xproperty.state == PropertyDelete)
            Continue(event.xproperty.window, event.xproperty.atom);
        break;
    case DestroyNotify:
        std::erase_if(m_transfers, [&](const Transfer& t) {
            return t.Requestor == event.xdestroywindow.window;
        });
        break;
    default:
        break;
    }
    ForgetAbandoned();
    Listen();
}

void SelectionOwner::Answer(const XSelectionRequestEvent& request) {
    // Clients older than ICCCM 2 name no property: the target serves as one.
    const Atom property = request.property != None ? request.property : request.target;
    const bool ours = m_owned && request.selection == m_clipboard &&
                      (request.time == CurrentTime || request.time >= m_ownedSince);
    XSelectionEvent notify{};
    notify.type = SelectionNotify;
    notify.display = m_display;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.time = request.time;
    ErrorTrap trap(m_display);
    const bool converted = ours && Convert(request.requestor, property, request.target);
    if (converted && trap.Failed())
        Forget(request.requestor, property);
    else if (converted)
        notify.property = property;
    XSendEvent(m_display, request.requestor, False, NoEventMask,
               reinterpret_cast<XEvent*>(&notify));
}

bool SelectionOwner::Convert(Window requestor, Atom property, Atom target) {
    if (target == m_targets) {
        const Atom targets[] = {m_targets,   m_timestamp,  m_utf8,
                                m_plainUtf8, m_textTarget, XA_STRING};
        XChangeProperty(m_display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), int(std::size(targets)));
    } else if (target == m_timestamp) {
        const long time = long(m_ownedSince);
        XChangeProperty(m_display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    } else if (target == m_utf8 || target == m_plainUtf8 || target == m_textTarget) {
        Send(requestor, property, target == m_plainUtf8 ? m_plainUtf8 : m_utf8, m_owned);
    } else if (target == XA_STRING) {
        Send(requestor, property, XA_STRING,
             std::make_shared<const std::string>(Utf8ToLatin1(*m_owned)));
    } else {
        return false; // MULTIPLE among them
    }
    return true;
}

void SelectionOwner::Send(Window requestor, Atom property, Atom type, SharedText data) {
    if (data->size() <= m_piece) {
        XChangeProperty(m_display, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data->data()), int(data->size()));
        return;
    }
    // Too large for one request: the size now, the pieces as the requestor takes them.
    Forget(requestor, property);
    XSelectInput(m_display, requestor, PropertyChangeMask | StructureNotifyMask);
    const long size = long(data->size());
    XChangeProperty(m_display, requestor, property, m_incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    m_transfers.push_back({requestor, property, type, std::move(data), 0, Clock::now()});
}

// The requestor took the last piece (or the size); an empty piece ends the transfer.
void SelectionOwner::Continue(Window requestor, Atom property) {
    const auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
        return t.Requestor == requestor && t.Property == property;
    });
    if (it == m_transfers.end())
        return;
    const size_t size = std::min(m_piece, it->Data->size() - it->Sent);
    ErrorTrap trap(m_display);
    XChangeProperty(m_display, requestor, property, it->Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->Data->data() + it->Sent), int(size));
    it->Sent += size;
    it->Touched = Clock::now();
    if (size == 0 || trap.Failed())
        Forget(requestor, property);
}

void SelectionOwner::Forget(Window requestor, Atom property) {
    std::erase_if(m_transfers, [&](const Transfer& t) {
        return t.Requestor == requestor && t.Property == property;
    });
    const bool more = std::any_of(m_transfers.begin(), m_transfers.end(),
                                  [&](const Transfer& t) { return t.Requestor == requestor; });
    if (!more)
        XSelectInput(m_display, requestor, NoEventMask);
}

void SelectionOwner::ForgetAbandoned() {
    if (m_transfers.empty())
        return;
    const Clock::time_point now = Clock::now();
    std::vector<Transfer> abandoned;
    for (const Transfer& t : m_transfers)
        if (now - t.Touched > kAbandoned)
            abandoned.push_back(t);
    if (abandoned.empty())
        return;
    ErrorTrap trap(m_display);
    for (const Transfer& t : abandoned)
        Forget(t.Requestor, t.Property);
}

} // namespace

std::unique_ptr<X11Clipboard> X11Clipboard::Open(SDL_Window* window) {
    Display* display = X11Of(window).Connection;
    if (!display)
        return nullptr;
    return std::make_unique<SelectionOwner>(display);
}

} // namespace kt
