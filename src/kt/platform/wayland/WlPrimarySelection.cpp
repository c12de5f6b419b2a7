/*
 * Reads the seat's primary selection and offers our own text as it. The compositor's offers gather
 * with their types until a selection event names the current one, which Text then reads through a
 * descriptor; while a source of ours is set, Text answers from that instead. SetSource claims the
 * selection, and each reader's request is handed to the shared sends. Without a manager or a seat
 * m_device stays null: Text is empty and SetSource does nothing.
 */
#include "kt/platform/wayland/WlPrimarySelection.h"

#include "kt/platform/wayland/WlConnection.h"
#include "kt/platform/wayland/WlTransfer.h"

#include "kt/platform/wayland/WlClient.h"

#include "primary-selection-client.h"

#include <unistd.h>

namespace kt {

WlPrimarySelection::WlPrimarySelection(WlConnection& connection, wl_seat* seat, WlSends& sends)
    : m_connection(connection), m_sends(sends) {
    if (!connection.PrimarySelectionManager() || !seat)
        return;
    m_device = zwp_primary_selection_device_manager_v1_get_device(
        connection.PrimarySelectionManager(), seat);
    static const zwp_primary_selection_device_v1_listener listener = {DataOffer, Selection};
    zwp_primary_selection_device_v1_add_listener(m_device, &listener, this);
}

WlPrimarySelection::~WlPrimarySelection() {
    for (auto& o : m_offers)
        zwp_primary_selection_offer_v1_destroy(o->Proxy);
    if (m_source)
        zwp_primary_selection_source_v1_destroy(m_source);
    if (m_device)
        zwp_primary_selection_device_v1_destroy(m_device);
}

void WlPrimarySelection::DataOffer(void* data, zwp_primary_selection_device_v1*,
                                   zwp_primary_selection_offer_v1* proxy) {
    auto* p = static_cast<WlPrimarySelection*>(data);
    auto offer = std::make_unique<Offer>();
    offer->Proxy = proxy;
    static const zwp_primary_selection_offer_v1_listener listener = {OfferType};
    // Set before this callback returns, as the type events follow at once. The listener holds the
    // Offer's address, which stays the same when m_offers grows, because each is allocated by
    // itself.
    zwp_primary_selection_offer_v1_add_listener(proxy, &listener, offer.get());
    p->m_offers.push_back(std::move(offer));
}

void WlPrimarySelection::OfferType(void* data, zwp_primary_selection_offer_v1*, const char* type) {
    static_cast<Offer*>(data)->Types.emplace_back(type);
}

void WlPrimarySelection::Selection(void* data, zwp_primary_selection_device_v1*,
                                   zwp_primary_selection_offer_v1* proxy) {
    auto* p = static_cast<WlPrimarySelection*>(data);
    ++p->m_generation;
    p->m_selection = nullptr;
    // Only the named offer is kept. A null proxy means that nothing is selected: none matches, all
    // are destroyed and m_selection stays null.
    std::erase_if(p->m_offers, [&](const std::unique_ptr<Offer>& o) {
        if (o->Proxy == proxy) {
            p->m_selection = o.get();
            return false;
        }
        zwp_primary_selection_offer_v1_destroy(o->Proxy);
        return true;
    });
}

std::string WlPrimarySelection::Text() {
    // Answered from the source itself, with no trip through the compositor.
    if (m_source)
        return SourceText(m_text); // our own
    if (!m_device)
        return {};
    return WlReadSelection(
        m_connection,
        [this](int fd) {
            // Looked up when the reader calls this, not when Text began, so it goes by the
            // selection of that moment. False, with nothing asked for, where no type is text or
            // the selection has become ours.
            const std::string* type = m_selection ? WlBestTextType(m_selection->Types) : nullptr;
            if (!type || m_source)
                return false;
            zwp_primary_selection_offer_v1_receive(m_selection->Proxy, type->c_str(), fd);
            return true;
        },
        m_generation);
}

void WlPrimarySelection::SetSource(const Platform::TextSource& source, uint32_t serial) {
    // Setting the same source again keeps the one the compositor has.
    if (!m_device || (m_source && SameSource(source, m_text)))
        return;
    if (m_source)
        zwp_primary_selection_source_v1_destroy(m_source);
    m_text = source;
    m_source = zwp_primary_selection_device_manager_v1_create_source(
        m_connection.PrimarySelectionManager());
    static const zwp_primary_selection_source_v1_listener listener = {SourceSend, SourceCancelled};
    zwp_primary_selection_source_v1_add_listener(m_source, &listener, this);
    // Offered before the selection is set, since other clients are told the types along with it.
    for (const char* type : kWlTextTypes)
        zwp_primary_selection_source_v1_offer(m_source, type);
    zwp_primary_selection_device_v1_set_selection(m_device, m_source, serial);
    // Sent now, so that others see the new selection without waiting for our next dispatch.
    m_connection.Flush();
}

void WlPrimarySelection::SourceSend(void* data, zwp_primary_selection_source_v1* source,
                                    const char*, int32_t fd) {
    auto* p = static_cast<WlPrimarySelection*>(data);
    if (source != p->m_source) {
        // The descriptor is ours once received: left open, the reader would wait for an end that
        // never comes.
        close(fd);
        return;
    }
    // The text is fetched at each request, so a reader gets what the source gives at that time.
    p->m_sends.Add(fd, std::make_shared<const std::string>(SourceText(p->m_text)));
}

void WlPrimarySelection::SourceCancelled(void* data, zwp_primary_selection_source_v1* source) {
    auto* p = static_cast<WlPrimarySelection*>(data);
    zwp_primary_selection_source_v1_destroy(source);
    // With the source gone, Text goes back to reading the compositor's selection.
    if (source == p->m_source) {
        p->m_source = nullptr;
        p->m_text.reset();
    }
}

} // namespace kt
