#pragma once
// The primary selection on Wayland, where the compositor offers
// zwp_primary_selection_device_manager_v1: what the user selected last, in any program, read as
// the clipboard is (WlTransfer.h); what we offer is written to its readers from the event loop.
// Without the protocol there is none: the text is empty and offers go nowhere.
#include "kt/platform/Platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_seat;
struct zwp_primary_selection_device_v1;
struct zwp_primary_selection_offer_v1;
struct zwp_primary_selection_source_v1;

namespace kt {

class WlConnection;
class WlSends;

class WlPrimarySelection {
public:
    // `sends` writes our text to its readers; it outlives this.
    WlPrimarySelection(WlConnection& connection, wl_seat* seat, WlSends& sends);
    ~WlPrimarySelection();
    WlPrimarySelection(const WlPrimarySelection&) = delete;
    WlPrimarySelection& operator=(const WlPrimarySelection&) = delete;

    // As UTF-8; empty when there is none or its owner stalled.
    std::string Text();
    // Takes the primary selection with what `source` gives when asked; `serial` is that of the
    // input that made it. The same source again while it is ours changes nothing.
    void SetSource(const Platform::TextSource& source, uint32_t serial);

private:
    struct Offer {
        zwp_primary_selection_offer_v1* Proxy = nullptr;
        std::vector<std::string> Types;
    };
    static void DataOffer(void* data, zwp_primary_selection_device_v1* device,
                          zwp_primary_selection_offer_v1* offer);
    static void Selection(void* data, zwp_primary_selection_device_v1* device,
                          zwp_primary_selection_offer_v1* offer);
    static void OfferType(void* data, zwp_primary_selection_offer_v1* offer, const char* type);
    static void SourceSend(void* data, zwp_primary_selection_source_v1* source, const char* type,
                           int32_t fd);
    static void SourceCancelled(void* data, zwp_primary_selection_source_v1* source);

    WlConnection& m_connection;
    WlSends& m_sends;
    zwp_primary_selection_device_v1* m_device = nullptr;
    std::vector<std::unique_ptr<Offer>> m_offers;        // announced; the newest is the selection
    Offer* m_selection = nullptr;                        // another program's
    zwp_primary_selection_source_v1* m_source = nullptr; // ours, while we own it
    Platform::TextSource m_text;                         // what we offer
    uint64_t m_generation = 0;                           // selections announced
};

} // namespace kt
