/*
 * Lends and reads clipboard text through the seat's wl_data_device. Compositor events keep a list
 * of offers and mark which is the selection and which belongs to a drag; Text asks the selection's
 * offer to write into a pipe. SetText goes the other way: it keeps the text, announces a source
 * for it, and hands the text to m_sends whenever a reader asks. While that source stands, Text
 * answers from the kept string. All callbacks get the object through their data pointer, so it
 * must stay at one address while its proxies live.
 */
#include "kt/platform/wayland/WlClipboard.h"

#include "kt/platform/wayland/WlConnection.h"
#include "kt/platform/wayland/WlTransfer.h"

#include "kt/platform/wayland/WlClient.h"

#include <unistd.h>

namespace kt {

namespace {

// Events we take no notice of; libwayland calls every listener slot of the bound version.
void OfferSourceActions(void*, wl_data_offer*, uint32_t) {}
void OfferAction(void*, wl_data_offer*, uint32_t) {}
void SourceTarget(void*, wl_data_source*, const char*) {}
void SourceDropPerformed(void*, wl_data_source*) {}
void SourceFinished(void*, wl_data_source*) {}
void SourceAction(void*, wl_data_source*, uint32_t) {}
void DeviceMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void DeviceDrop(void*, wl_data_device*) {}

} // namespace

WlClipboard::WlClipboard(WlConnection& connection, wl_seat* seat, WlSends& sends)
    : m_connection(connection), m_sends(sends) {
    // Without a manager or a seat no device is made; Text then gives an empty string and SetText
    // does nothing.
    if (!connection.DataDeviceManager() || !seat)
        return;
    m_device = wl_data_device_manager_get_data_device(connection.DataDeviceManager(), seat);
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const wl_data_device_listener listener = {DataOffer,    Enter,      Leave,
                                                     DeviceMotion, DeviceDrop, Selection};
    wl_data_device_add_listener(m_device, &listener, this);
}

WlClipboard::~WlClipboard() {
    // The proxies go first: each one's listener data is the Offer that m_offers frees after this
    // body.
    for (auto& o : m_offers)
        wl_data_offer_destroy(o->Proxy);
    if (m_source)
        wl_data_source_destroy(m_source);
    if (m_device) {
        // The release request exists only from that version on; for an older device just the
        // client's proxy is destroyed.
        if (wl_data_device_get_version(m_device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
            wl_data_device_release(m_device);
        else
            wl_data_device_destroy(m_device);
    }
}

// The listener is attached at once, because the type events follow directly. Each Offer has its
// own allocation, so its address holds when m_offers grows or is compacted.
void WlClipboard::DataOffer(void* data, wl_data_device*, wl_data_offer* proxy) {
    auto* c = static_cast<WlClipboard*>(data);
    auto offer = std::make_unique<Offer>();
    offer->Proxy = proxy;
    static const wl_data_offer_listener listener = {OfferType, OfferSourceActions, OfferAction};
    wl_data_offer_add_listener(proxy, &listener, offer.get());
    c->m_offers.push_back(std::move(offer));
}

void WlClipboard::OfferType(void* data, wl_data_offer*, const char* type) {
    static_cast<Offer*>(data)->Types.emplace_back(type);
}

void WlClipboard::Forget(wl_data_offer* proxy) {
    std::erase_if(m_offers, [proxy](const std::unique_ptr<Offer>& o) {
        if (o->Proxy != proxy)
            return false;
        wl_data_offer_destroy(o->Proxy);
        return true;
    });
}

void WlClipboard::Selection(void* data, wl_data_device*, wl_data_offer* proxy) {
    auto* c = static_cast<WlClipboard*>(data);
    ++c->m_generation;
    // Every older offer is void now (the compositor makes a new one at each entry of the
    // keyboard); a drag's stays until the drag leaves.
    c->m_selection = nullptr;
    // A null proxy means an empty clipboard: nothing matches, and m_selection stays null.
    std::erase_if(c->m_offers, [&](const std::unique_ptr<Offer>& o) {
        if (o->Proxy == proxy) {
            c->m_selection = o.get();
            return false;
        }
        if (o->Proxy == c->m_dragOffer)
            return false;
        wl_data_offer_destroy(o->Proxy);
        return true;
    });
}

void WlClipboard::Enter(void* data, wl_data_device*, uint32_t, wl_surface*, int32_t, int32_t,
                        wl_data_offer* offer) {
    auto* c = static_cast<WlClipboard*>(data);
    // We take no drops: the offer goes when the drag leaves, or when the next comes.
    if (c->m_dragOffer && c->m_dragOffer != offer)
        c->Forget(c->m_dragOffer);
    c->m_dragOffer = offer;
}

void WlClipboard::Leave(void* data, wl_data_device*) {
    auto* c = static_cast<WlClipboard*>(data);
    // An offer that is also the selection is kept, since Text still reads from it.
    if (c->m_dragOffer && (!c->m_selection || c->m_selection->Proxy != c->m_dragOffer))
        c->Forget(c->m_dragOffer);
    c->m_dragOffer = nullptr;
}

std::string WlClipboard::Text() {
    if (m_source && m_text)
        return *m_text; // our own
    if (!m_device)
        return {};
    return WlReadSelection(
        m_connection,
        [this](int fd) {
            // False, with nothing requested, when there is no selection, no usable text type, or
            // the selection is ours.
            const std::string* type = m_selection ? WlBestTextType(m_selection->Types) : nullptr;
            if (!type || (m_source && m_text))
                return false;
            wl_data_offer_receive(m_selection->Proxy, type->c_str(), fd);
            return true;
        },
        m_generation);
}

void WlClipboard::SetText(const std::string& text, uint32_t serial) {
    if (!m_device)
        return;
    if (m_source)
        wl_data_source_destroy(m_source);
    // A new string is made rather than the old one changed, so a holder of the old pointer still
    // reads the old text.
    m_text = std::make_shared<const std::string>(text);
    m_source = wl_data_device_manager_create_data_source(m_connection.DataDeviceManager());
    static const wl_data_source_listener listener = {SourceTarget,    SourceSend,
                                                     SourceCancelled, SourceDropPerformed,
                                                     SourceFinished,  SourceAction};
    wl_data_source_add_listener(m_source, &listener, this);
    for (const char* type : kWlTextTypes)
        wl_data_source_offer(m_source, type);
    // The types are offered before this, so the selection has them when it is announced. The
    // serial must come from a recent input event, or the compositor may ignore the request.
    wl_data_device_set_selection(m_device, m_source, serial);
    m_connection.Flush();
}

void WlClipboard::SourceSend(void* data, wl_data_source* source, const char*, int32_t fd) {
    auto* c = static_cast<WlClipboard*>(data);
    // The descriptor is ours to close; closing it unwritten gives the reader an end of file.
    if (source != c->m_source || !c->m_text) {
        close(fd);
        return;
    }
    c->m_sends.Add(fd, c->m_text);
}

void WlClipboard::SourceCancelled(void* data, wl_data_source* source) {
    auto* c = static_cast<WlClipboard*>(data);
    wl_data_source_destroy(source);
    // Only the current source clears the text; after that, Text reads the compositor's offer
    // again.
    if (source == c->m_source) {
        c->m_source = nullptr;
        c->m_text.reset();
    }
}

} // namespace kt
