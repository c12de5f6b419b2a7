#pragma once
// The AT-SPI 2 server: the program's accessible tree (AccessibleTree) on the accessibility bus,
// spoken with sd-bus from the one event loop (its sockets are watched descriptors, its time-outs
// timers; no thread, no other main loop).
//
// Nothing happens before the first frame is presented: then libsystemd is loaded and the
// session bus asked whether the session's accessibility is on (org.a11y.Status IsEnabled or
// ScreenReaderEnabled). While it is off the bridge only listens for it being turned on. When on,
// it asks org.a11y.Bus.GetAddress, connects to the accessibility bus, answers for every object
// under /org/a11y/atspi/accessible and registers the application's root with the registry
// (Socket.Embed). From then on, each time the loop is about to sleep, the changes the tree
// finds go out as AT-SPI events.
//
// A peer's call that is malformed, names an object that does not exist (any more) or an index
// out of range gets a D-Bus error; at most kCallsPerTurn calls are handled before the loop takes
// its own input again. A bus that goes away is let go: the session bus ends the bridge, the
// accessibility bus sends it back to listening.
#include "kt/accessibility/AccessibleTree.h"
#include "kt/controls/EventLoop.h"

#include <memory>
#include <string>

struct sd_bus;
struct sd_bus_message;

namespace kt {

class TAtspiBridge {
public:
    static constexpr int kCallsPerTurn = 64;

    TAtspiBridge();
    ~TAtspiBridge();
    TAtspiBridge(const TAtspiBridge&) = delete;
    TAtspiBridge& operator=(const TAtspiBridge&) = delete;

    // KT_ACCESSIBILITY=0 keeps the bridge off; =1 skips asking org.a11y.Status.
    void Start();
    void Stop();

    TAccessibleTree& Tree() { return m_tree; }

    // sd-bus's callbacks (C functions) come back here.
    int OnStatus(sd_bus_message* reply);
    int OnAddress(sd_bus_message* reply);
    int OnEmbedded(sd_bus_message* reply);
    int OnCall(sd_bus_message* call);

private:
    enum class Phase : uint8_t { Off, WaitingForFrame, AskingStatus, Disabled, Connecting, Live };

    void FirstFrame();
    void AskStatus();
    void Connect(const std::string& address);
    void Disconnect();
    // Handles what the bus has, at most kCallsPerTurn messages, then watches it again.
    void Pump(sd_bus* bus);
    void Rewatch(sd_bus* bus);
    void Lost(sd_bus* bus);
    void SendEvents();

    // The method handlers (AtspiObjects.cpp); each answers the call itself.
    void Answer(sd_bus_message* call, TAccessibleId id, const std::string& iface,
                const std::string& member);
    void AnswerProperty(sd_bus_message* call, TAccessibleId id, const std::string& member);
    bool HasInterface(TAccessibleId id, const std::string& iface);
    std::string PathOf(TAccessibleId id) const;
    // Appends the (so) reference of `id`; the application's parent is the registry's root.
    void AppendReference(sd_bus_message* m, TAccessibleId id);
    void AppendNullReference(sd_bus_message* m);
    bool AppendProperty(sd_bus_message* m, TAccessibleId id, const std::string& iface,
                        const std::string& name);

    Phase m_phase = Phase::Off;
    TAccessibleTree m_tree;
    sd_bus* m_session = nullptr;
    sd_bus* m_bus = nullptr; // the accessibility bus
    std::string m_uniqueName;
    std::string m_registryName; // the registry's root, our application's parent
    std::string m_registryPath;
    int m_applicationId = 0;
    TEventLoop::HookId m_frameHook = 0;
    TEventLoop::HookId m_eventHook = 0;
    TEventLoop::TimerId m_sessionTimer = 0;
    TEventLoop::TimerId m_busTimer = 0;
    // The descriptors as watched: a closed bus no longer tells its own.
    int m_sessionFd = -1;
    int m_busFd = -1;
    bool m_inCall = false;
};

} // namespace kt
