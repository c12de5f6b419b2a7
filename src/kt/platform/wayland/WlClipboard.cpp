#include "kt/platform/wayland/WlClipboard.h"

#include "kt/platform/wayland/WlConnection.h"

#include "kt/platform/wayland/WlClient.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace kt {

namespace {

// A program that sends or takes nothing for this long has stalled.
constexpr auto kStall = std::chrono::seconds(3);
// What we offer and, best first, what we take: all of them UTF-8 (plain text and STRING in
// practice are too, on Wayland).
constexpr const char* kTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                  "STRING"};

// Events we take no notice of; libwayland calls every listener slot of the bound version.
void OfferSourceActions(void*, wl_data_offer*, uint32_t) {}
void OfferAction(void*, wl_data_offer*, uint32_t) {}
void SourceTarget(void*, wl_data_source*, const char*) {}
void SourceDropPerformed(void*, wl_data_source*) {}
void SourceFinished(void*, wl_data_source*) {}
void SourceAction(void*, wl_data_source*, uint32_t) {}
void DeviceMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void DeviceDrop(void*, wl_data_device*) {}

// A write to a reader that has gone is an error (EPIPE), not a signal that ends the program;
// the program's own handling of SIGPIPE stays as it is.
ssize_t WriteNoSignal(int fd, const char* data, size_t size) {
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EPIPE) {
        const int saved = errno;
        const timespec none{};
        sigtimedwait(&pipe, nullptr, &none); // the signal this write raised
        errno = saved;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return n;
}

int MillisecondsTo(TimePoint when) {
    const auto left = when - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace

WlClipboard::WlClipboard(WlConnection& connection, wl_seat* seat) : m_connection(connection) {
    if (!connection.DataDeviceManager() || !seat)
        return;
    m_device = wl_data_device_manager_get_data_device(connection.DataDeviceManager(), seat);
    static const wl_data_device_listener listener = {DataOffer,    Enter,      Leave,
                                                     DeviceMotion, DeviceDrop, Selection};
    wl_data_device_add_listener(m_device, &listener, this);
}

WlClipboard::~WlClipboard() {
    for (Send& s : m_sends)
        close(s.Fd);
    for (auto& o : m_offers)
        wl_data_offer_destroy(o->Proxy);
    if (m_source)
        wl_data_source_destroy(m_source);
    if (m_device) {
        if (wl_data_device_get_version(m_device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
            wl_data_device_release(m_device);
        else
            wl_data_device_destroy(m_device);
    }
}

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
    if (c->m_selection && c->m_selection->Proxy != proxy && c->m_selection->Proxy != c->m_dragOffer)
        c->Forget(c->m_selection->Proxy);
    c->m_selection = nullptr;
    for (auto& o : c->m_offers)
        if (o->Proxy == proxy)
            c->m_selection = o.get();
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
    if (c->m_dragOffer)
        c->Forget(c->m_dragOffer);
    c->m_dragOffer = nullptr;
}

std::string WlClipboard::Text() {
    if (m_source && m_text)
        return *m_text; // our own
    if (!m_selection)
        return {};
    const std::string* type = nullptr;
    for (const char* wanted : kTypes) {
        for (const std::string& t : m_selection->Types)
            if (t == wanted) {
                type = &t;
                break;
            }
        if (type)
            break;
    }
    if (!type)
        return {};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    wl_data_offer_receive(m_selection->Proxy, type->c_str(), fds[1]);
    close(fds[1]);
    m_connection.Flush();
    std::string text;
    char buffer[65536];
    TimePoint giveUp = Clock::now() + kStall;
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, size_t(n));
            giveUp = Clock::now() + kStall;
            continue;
        }
        if (n == 0)
            break; // all of it
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            text.clear();
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, MillisecondsTo(giveUp)) == 0) {
            text.clear(); // stalled: nothing rather than a part
            break;
        }
    }
    close(fds[0]);
    return text;
}

void WlClipboard::SetText(const std::string& text, uint32_t serial) {
    if (!m_device)
        return;
    if (m_source)
        wl_data_source_destroy(m_source);
    m_text = std::make_shared<const std::string>(text);
    m_source = wl_data_device_manager_create_data_source(m_connection.DataDeviceManager());
    static const wl_data_source_listener listener = {SourceTarget,    SourceSend,
                                                     SourceCancelled, SourceDropPerformed,
                                                     SourceFinished,  SourceAction};
    wl_data_source_add_listener(m_source, &listener, this);
    for (const char* type : kTypes)
        wl_data_source_offer(m_source, type);
    wl_data_device_set_selection(m_device, m_source, serial);
    m_connection.Flush();
}

void WlClipboard::SourceSend(void* data, wl_data_source* source, const char*, int32_t fd) {
    auto* c = static_cast<WlClipboard*>(data);
    if (source != c->m_source || !c->m_text) {
        close(fd);
        return;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    c->m_sends.push_back({fd, c->m_text, 0, Clock::now() + kStall});
    c->WriteSome(c->m_sends.back());
}

void WlClipboard::SourceCancelled(void* data, wl_data_source* source) {
    auto* c = static_cast<WlClipboard*>(data);
    wl_data_source_destroy(source);
    if (source == c->m_source) {
        c->m_source = nullptr;
        c->m_text.reset();
    }
}

void WlClipboard::WriteSome(Send& s) {
    while (s.Done < s.Data->size()) {
        const ssize_t n = WriteNoSignal(s.Fd, s.Data->data() + s.Done, s.Data->size() - s.Done);
        if (n > 0) {
            s.Done += size_t(n);
            s.GiveUp = Clock::now() + kStall;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return; // the pipe is full: more when the reader has read
        break;      // the reader went away
    }
    close(s.Fd);
    s.Fd = -1;
}

void WlClipboard::AddPollFds(std::vector<pollfd>& fds) const {
    for (const Send& s : m_sends)
        fds.push_back({s.Fd, POLLOUT, 0});
}

TimePoint WlClipboard::NextGiveUp() const {
    TimePoint next = kNoDeadline;
    for (const Send& s : m_sends)
        next = std::min(next, s.GiveUp);
    return next;
}

void WlClipboard::Pump(const std::vector<pollfd>& fds) {
    const TimePoint now = Clock::now();
    for (Send& s : m_sends) {
        auto it =
            std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == s.Fd; });
        if (it != fds.end() && it->revents)
            WriteSome(s);
        if (s.Fd >= 0 && now >= s.GiveUp) {
            close(s.Fd);
            s.Fd = -1;
        }
    }
    std::erase_if(m_sends, [](const Send& s) { return s.Fd < 0; });
}

} // namespace kt
