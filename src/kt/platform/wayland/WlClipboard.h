#pragma once
// The clipboard on Wayland through wl_data_device: what others copied comes as the offer of
// the keyboard's selection and is read through a pipe, given up when the other program stalls
// for 3 s; what we copy is offered as UTF-8 text and written to each reader in pieces as its
// pipe takes them, from the event loop, so that a slow reader holds up nothing.
#include "kt/platform/Platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>

struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_offer;
struct wl_data_source;
struct wl_display;
struct wl_seat;
struct wl_surface;

namespace kt {

class WlConnection;

class WlClipboard {
public:
    WlClipboard(WlConnection& connection, wl_seat* seat);
    ~WlClipboard();
    WlClipboard(const WlClipboard&) = delete;
    WlClipboard& operator=(const WlClipboard&) = delete;

    // The text on the clipboard as UTF-8; empty when there is none or its owner stalled.
    std::string Text();
    // Takes the clipboard with `text`; `serial` is that of the input that asked for it.
    void SetText(const std::string& text, uint32_t serial);

    // For the event loop: the pipes to readers that wait for more, and when the next of them
    // is given up.
    void AddPollFds(std::vector<pollfd>& fds) const;
    TimePoint NextGiveUp() const;
    // Writes to the pipes that `fds` (as AddPollFds gave them, with their revents) say take
    // more, and gives up those that took nothing for too long.
    void Pump(const std::vector<pollfd>& fds);

private:
    struct Offer {
        wl_data_offer* Proxy = nullptr;
        std::vector<std::string> Types;
    };
    struct Send {
        int Fd = -1;
        std::shared_ptr<const std::string> Data;
        size_t Done = 0;
        TimePoint GiveUp;
    };
    static void DataOffer(void* data, wl_data_device* device, wl_data_offer* offer);
    static void Selection(void* data, wl_data_device* device, wl_data_offer* offer);
    static void OfferType(void* data, wl_data_offer* offer, const char* type);
    static void SourceSend(void* data, wl_data_source* source, const char* type, int32_t fd);
    static void SourceCancelled(void* data, wl_data_source* source);
    static void Enter(void* data, wl_data_device* device, uint32_t serial, wl_surface* s, int32_t x,
                      int32_t y, wl_data_offer* offer);
    static void Leave(void* data, wl_data_device* device);
    void Forget(wl_data_offer* offer);
    void WriteSome(Send& s);

    WlConnection& m_connection;
    wl_data_device* m_device = nullptr;
    std::vector<std::unique_ptr<Offer>> m_offers; // announced, not yet the selection or gone
    Offer* m_selection = nullptr;                 // the clipboard of another program
    wl_data_offer* m_dragOffer = nullptr;         // of a drag over our windows: refused
    wl_data_source* m_source = nullptr;           // ours, while we own the clipboard
    std::shared_ptr<const std::string> m_text;    // what we offer
    std::vector<Send> m_sends;
};

} // namespace kt
