/*
 * Brings the accessible tree onto the accessibility bus in steps driven by replies to asynchronous
 * calls: FirstFrame opens the session bus, OnStatus and OnAddress move m_phase on, and Connect
 * sets up the second bus. Watched descriptors and timers lead to Pump, whose sd_bus_process calls
 * run the static callbacks, which reach the bridge through userdata. Both buses share Pump,
 * Rewatch and Lost, which tell them apart by comparing pointers with m_bus and m_session, so those
 * members have to be current first. Rewatch takes over the events and time-out sd-bus wants, which
 * change as messages are processed or queued.
 */
#include "kt/accessibility/AtspiBridge.h"

#include "kt/accessibility/SdBusApi.h"
#include "kt/controls/WinControl.h"
#include "kt/controls/WindowHost.h"
#include "kt/controls/WindowSystem.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>

namespace kt {

namespace {

// AtspiObjects.cpp has its own copy, which ParsePath maps to the application; the two have to stay
// equal, since this one is handed to the registry.
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kPrefix = "/org/a11y/atspi/accessible";

TAtspiBridge* Self(void* userdata) {
    return static_cast<TAtspiBridge*>(userdata);
}

int StatusReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return Self(userdata)->OnStatus(m);
}
// Passes null in place of the signal, which OnStatus reads as "something changed, ask again".
int StatusChanged(sd_bus_message*, void* userdata, sd_bus_error*) {
    return Self(userdata)->OnStatus(nullptr);
}
int AddressReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return Self(userdata)->OnAddress(m);
}
int EmbedReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return Self(userdata)->OnEmbedded(m);
}
int Call(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return Self(userdata)->OnCall(m);
}
// The cache that clients ask for first: the tree is small, they may walk it.
int Cache(sd_bus_message* m, void*, sd_bus_error*) {
    const SdBusApi& api = *SdBus();
    uint8_t type = 0;
    // Returning 0 leaves other kinds of message to sd-bus; 1 says that the call has been dealt
    // with here.
    if (api.sd_bus_message_get_type(m, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL)
        return 0;
    const char* member = api.sd_bus_message_get_member(m);
    const char* signature = api.sd_bus_message_get_signature(m, 1);
    // A call without arguments has an empty signature, so a GetItems that carries some is refused
    // like an unknown member.
    if (!member || std::strcmp(member, "GetItems") != 0 || !signature || *signature) {
        api.sd_bus_reply_method_errorf(m, "org.freedesktop.DBus.Error.UnknownMethod",
                                       "No such method");
        return 1;
    }
    sd_bus_message* reply = nullptr;
    if (api.sd_bus_message_new_method_return(m, &reply) < 0)
        return 1;
    // The 0 is the array's element count: a well-formed reply that lists no items.
    api.sd_bus_message_append(reply, "a((so)(so)(so)iiassusau)", 0);
    api.sd_bus_send(nullptr, reply, nullptr);
    api.sd_bus_message_unref(reply);
    return 1;
}

bool AnyFramePresented() {
    for (const auto& [id, host] : TWindowSystem::Instance().Hosts())
        if (host->PresentCount() > 0)
            return true;
    return false;
}

// From sd-bus's absolute CLOCK_MONOTONIC microseconds to a delay for the loop's timers.
std::chrono::milliseconds DelayUntil(uint64_t usec) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nowUsec = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
    // A deadline already past has to be caught here, as the unsigned subtraction below would wrap
    // around.
    if (usec <= nowUsec)
        return std::chrono::milliseconds(0);
    // Rounded up, so that the timer does not fire just before sd-bus has something due: 1500
    // microseconds ahead gives (1500 + 999) / 1000 = 2 ms. With the cap of a minute a distant
    // deadline wakes Pump early; it finds nothing to do and Rewatch sets the timer again.
    return std::chrono::milliseconds(std::min<uint64_t>((usec - nowUsec + 999) / 1000, 60000));
}

// Closed without waiting for what is still queued: a bus that reads nothing must not hold the
// program at its end.
void CloseBus(sd_bus* bus) {
    SdBus()->sd_bus_close(bus);
    SdBus()->sd_bus_unref(bus);
}

} // namespace

TAtspiBridge::TAtspiBridge() = default;

// Hooks, watches, timers and bus callbacks hold a plain pointer to this object, so they have to be
// gone before it is.
TAtspiBridge::~TAtspiBridge() {
    Stop();
}

void TAtspiBridge::Start() {
    // A second Start while the bridge is under way would add another hook and lose the id of the
    // first.
    if (m_phase != Phase::Off)
        return;
    const char* env = std::getenv("KT_ACCESSIBILITY");
    if (env && std::strcmp(env, "0") == 0)
        return;
    m_phase = Phase::WaitingForFrame;
    m_frameHook = TEventLoop::Instance().AddIdleHook([this] { FirstFrame(); });
}

void TAtspiBridge::Stop() {
    TEventLoop& loop = TEventLoop::Instance();
    if (m_frameHook)
        loop.RemoveIdleHook(std::exchange(m_frameHook, 0));
    Disconnect();
    if (m_session) {
        loop.Unwatch(std::exchange(m_sessionFd, -1));
        loop.KillTimer(std::exchange(m_sessionTimer, 0));
        CloseBus(std::exchange(m_session, nullptr));
    }
    m_phase = Phase::Off;
}

void TAtspiBridge::FirstFrame() {
    if (!AnyFramePresented())
        return; // not yet: the first frame comes first
    TEventLoop::Instance().RemoveIdleHook(std::exchange(m_frameHook, 0));
    const SdBusApi* api = SdBus();
    if (!api || api->sd_bus_open_user(&m_session) < 0) {
        m_session = nullptr;
        m_phase = Phase::Off;
        return;
    }
    // Told when the session's accessibility is turned on or off.
    api->sd_bus_match_signal_async(m_session, nullptr, "org.a11y.Bus", "/org/a11y/bus",
                                   "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                   StatusChanged, nullptr, this);
    // With "1" the status is not asked for. Should GetAddress then fail, OnAddress leaves the
    // bridge in Disabled, where a PropertiesChanged signal still leads to AskStatus.
    const char* env = std::getenv("KT_ACCESSIBILITY");
    if (env && std::strcmp(env, "1") == 0) {
        m_phase = Phase::Connecting;
        api->sd_bus_call_method_async(m_session, nullptr, "org.a11y.Bus", "/org/a11y/bus",
                                      "org.a11y.Bus", "GetAddress", AddressReply, this, "");
    } else {
        AskStatus();
    }
    Rewatch(m_session);
}

void TAtspiBridge::AskStatus() {
    // Asking now would throw back a connection that is being made or in use. Lost sets Disabled
    // before it calls this, to get past the test.
    if (m_phase == Phase::Connecting || m_phase == Phase::Live)
        return;
    m_phase = Phase::AskingStatus;
    SdBus()->sd_bus_call_method_async(m_session, nullptr, "org.a11y.Bus", "/org/a11y/bus",
                                      "org.freedesktop.DBus.Properties", "GetAll", StatusReply,
                                      this, "s", "org.a11y.Status");
}

int TAtspiBridge::OnStatus(sd_bus_message* reply) {
    const SdBusApi& api = *SdBus();
    if (!reply) { // PropertiesChanged: ask again for the whole status
        if (m_phase == Phase::Disabled)
            AskStatus();
        return 0;
    }
    if (api.sd_bus_message_is_method_error(reply, nullptr)) {
        m_phase = Phase::Disabled; // no accessibility bus in this session
        return 0;
    }
    bool enabled = false;
    if (api.sd_bus_message_enter_container(reply, 'a', "{sv}") > 0) {
        // Entering returns 0 at the end of the array, which ends the loop. One entry is left again
        // before the next is entered.
        while (api.sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
            const char* name = nullptr;
            int value = 0;
            if (api.sd_bus_message_read(reply, "s", &name) < 0)
                break;
            // The read fails for a property that is no boolean; skipping its variant keeps the
            // position right for the exit below.
            if (api.sd_bus_message_read(reply, "v", "b", &value) < 0)
                api.sd_bus_message_skip(reply, "v");
            else if (name && (std::strcmp(name, "IsEnabled") == 0 ||
                              std::strcmp(name, "ScreenReaderEnabled") == 0))
                enabled = enabled || value;
            api.sd_bus_message_exit_container(reply);
        }
    }
    if (!enabled) {
        m_phase = Phase::Disabled;
        return 0;
    }
    m_phase = Phase::Connecting;
    api.sd_bus_call_method_async(m_session, nullptr, "org.a11y.Bus", "/org/a11y/bus",
                                 "org.a11y.Bus", "GetAddress", AddressReply, this, "");
    return 0;
}

int TAtspiBridge::OnAddress(sd_bus_message* reply) {
    const SdBusApi& api = *SdBus();
    const char* address = nullptr;
    if (api.sd_bus_message_is_method_error(reply, nullptr) ||
        api.sd_bus_message_read(reply, "s", &address) < 0 || !address || !*address) {
        m_phase = Phase::Disabled;
        return 0;
    }
    Connect(address);
    return 0;
}

void TAtspiBridge::Connect(const std::string& address) {
    const SdBusApi& api = *SdBus();
    sd_bus* bus = nullptr;
    if (api.sd_bus_new(&bus) < 0) {
        m_phase = Phase::Disabled;
        return;
    }
    const char* unique = nullptr;
    // The bus stays in a local until the whole chain has succeeded, so a failure needs one
    // CloseBus and m_bus does not point to a half-made connection.
    if (api.sd_bus_set_address(bus, address.c_str()) < 0 || api.sd_bus_set_bus_client(bus, 1) < 0 ||
        api.sd_bus_start(bus) < 0 ||
        api.sd_bus_add_fallback(bus, nullptr, kPrefix, Call, this) < 0 ||
        api.sd_bus_add_object(bus, nullptr, "/org/a11y/atspi/cache", Cache, this) < 0 ||
        api.sd_bus_get_unique_name(bus, &unique) < 0) {
        CloseBus(bus);
        m_phase = Phase::Disabled;
        return;
    }
    m_bus = bus;
    m_uniqueName = unique ? unique : "";
    m_registryName.clear();
    m_registryPath.clear();
    api.sd_bus_call_method_async(m_bus, nullptr, "org.a11y.atspi.Registry", kRootPath,
                                 "org.a11y.atspi.Socket", "Embed", EmbedReply, this, "(so)",
                                 m_uniqueName.c_str(), kRootPath);
    m_tree.Collect(); // the picture that later changes are told against
    m_eventHook = TEventLoop::Instance().AddIdleHook([this] { SendEvents(); });
    // Set before Rewatch, which may call Lost: that sets the phase itself, and a later assignment
    // would overwrite it with Live.
    m_phase = Phase::Live;
    Rewatch(m_bus);
}

int TAtspiBridge::OnEmbedded(sd_bus_message* reply) {
    const SdBusApi& api = *SdBus();
    const char* name = nullptr;
    const char* path = nullptr;
    if (api.sd_bus_message_is_method_error(reply, nullptr) ||
        api.sd_bus_message_read(reply, "(so)", &name, &path) < 0)
        return 0; // no registry: the tree still answers whoever asks
    // Copied, since the strings read belong to the reply. Until then both are empty and the
    // application's Parent is the null reference.
    m_registryName = name ? name : "";
    m_registryPath = path ? path : "";
    m_tree.TellFocusAgain(); // for whoever listens now
    return 0;
}

void TAtspiBridge::Disconnect() {
    TEventLoop& loop = TEventLoop::Instance();
    if (m_eventHook)
        loop.RemoveIdleHook(std::exchange(m_eventHook, 0));
    if (!m_bus)
        return;
    // The watch goes before the bus is closed; after that the system may give the same descriptor
    // number to something else.
    loop.Unwatch(std::exchange(m_busFd, -1));
    loop.KillTimer(std::exchange(m_busTimer, 0));
    // Not from inside one of its own callbacks: sd-bus still holds the message.
    CloseBus(std::exchange(m_bus, nullptr));
}

void TAtspiBridge::Lost(sd_bus* bus) {
    if (bus == m_bus) {
        Disconnect();
        m_phase = m_session ? Phase::Disabled : Phase::Off;
        if (m_session)
            AskStatus();
        return;
    }
    // The session bus: nothing will tell of accessibility any more.
    Disconnect();
    TEventLoop& loop = TEventLoop::Instance();
    loop.Unwatch(std::exchange(m_sessionFd, -1));
    loop.KillTimer(std::exchange(m_sessionTimer, 0));
    CloseBus(std::exchange(m_session, nullptr));
    m_phase = Phase::Off;
}

void TAtspiBridge::Pump(sd_bus* bus) {
    // The watch and timer lambdas keep the bare pointer, which may be of a bus closed since. It is
    // compared, not followed.
    if (!bus || (bus != m_bus && bus != m_session))
        return; // let go meanwhile
    const SdBusApi& api = *SdBus();
    for (int i = 0; i < kCallsPerTurn; ++i) {
        // Handles at most one message per call; 0 means that there is nothing left to do for now.
        const int r = api.sd_bus_process(bus, nullptr);
        if (bus != m_bus && bus != m_session)
            return; // a callback let it go
        if (r < 0) {
            Lost(bus);
            return;
        }
        if (r == 0) {
            Rewatch(bus);
            return;
        }
    }
    // More is waiting: the loop's own input first, then the rest.
    Rewatch(bus);
    // sd-bus may have read further messages into its own queue, for which the descriptor would not
    // wake the loop again; the zero timer makes sure that Pump returns.
    TEventLoop& loop = TEventLoop::Instance();
    TEventLoop::TimerId& timer = bus == m_bus ? m_busTimer : m_sessionTimer;
    loop.KillTimer(timer);
    timer = loop.SetTimer(std::chrono::milliseconds(0), [this, bus] { Pump(bus); });
}

void TAtspiBridge::Rewatch(sd_bus* bus) {
    const SdBusApi& api = *SdBus();
    TEventLoop& loop = TEventLoop::Instance();
    const int fd = api.sd_bus_get_fd(bus);
    const int events = api.sd_bus_get_events(bus);
    if (fd < 0 || events < 0 || !loop.Watch(fd, short(events), [this, bus](short) { Pump(bus); })) {
        Lost(bus);
        return;
    }
    (bus == m_bus ? m_busFd : m_sessionFd) = fd;
    TEventLoop::TimerId& timer = bus == m_bus ? m_busTimer : m_sessionTimer;
    loop.KillTimer(std::exchange(timer, 0));
    uint64_t usec = 0;
    // UINT64_MAX stands for no time-out; then the descriptor alone brings Pump back.
    if (api.sd_bus_get_timeout(bus, &usec) >= 0 && usec != UINT64_MAX)
        timer = loop.SetTimer(DelayUntil(usec), [this, bus] { Pump(bus); });
}

} // namespace kt
