#pragma once
// The clipboard on Wayland through wl_data_device: what others copied comes as the offer of
// the keyboard's selection and is read through a pipe (WlTransfer.h); what we copy is offered
// as UTF-8 text and written to its readers from the event loop.
#include "kt/platform/Platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_offer;
struct wl_data_source;
struct wl_display;
struct wl_seat;
struct wl_surface;

namespace kt {

class WlConnection;
class WlSends;

class WlClipboard {
public:
    // `sends` writes our text to its readers; it outlives the clipboard.
    WlClipboard(WlConnection& connection, wl_seat* seat, WlSends& sends);
    ~WlClipboard();
    WlClipboard(const WlClipboard&) = delete;
    WlClipboard& operator=(const WlClipboard&) = delete;

    // The text on the clipboard as UTF-8; empty when there is none or its owner stalled.
    std::string Text();
    // Takes the clipboard with `text`; `serial` is that of the input that asked for it.
    void SetText(const std::string& text, uint32_t serial);

private:
    struct Offer {
        wl_data_offer* Proxy = nullptr;
        std::vector<std::string> Types;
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

    WlConnection& m_connection;
    WlSends& m_sends;
    wl_data_device* m_device = nullptr;
    std::vector<std::unique_ptr<Offer>> m_offers; // announced, not yet the selection or gone
    Offer* m_selection = nullptr;                 // the clipboard of another program
    wl_data_offer* m_dragOffer = nullptr;         // of a drag over our windows: refused
    wl_data_source* m_source = nullptr;           // ours, while we own the clipboard
    std::shared_ptr<const std::string> m_text;    // what we offer
    uint64_t m_generation = 0;                    // selections announced
};

} // namespace kt
