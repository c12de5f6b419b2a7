// TWindowHost: the size, place and state of the platform window, kept in step with the top
// control.
#include "kt/controls/WindowHost.h"

#include "kt/controls/WinControl.h"

#include <algorithm>

namespace kt {

namespace {

// Requests whose echo never came (the platform had that size already) are forgotten after this
// many newer ones.
constexpr size_t kRememberedRequests = 8;

} // namespace

void TWindowHost::CheckClientSize(int clientWidth, int clientHeight) {
    if (clientWidth <= 0 || clientHeight <= 0)
        return;
    const int64_t rowBytes = (int64_t(clientWidth) * 3 + 3) & ~int64_t(3);
    if (rowBytes * clientHeight > TBitmap::MaxBytes)
        throw EOutOfResources("A window of " + IntToStr(clientWidth) + " x " +
                              IntToStr(clientHeight) + " pixels is too large");
}

void TWindowHost::Resize(int clientWidth, int clientHeight) {
    const int oldWidth = m_backBuffer.Width(), oldHeight = m_backBuffer.Height();
    if (clientWidth == oldWidth && clientHeight == oldHeight)
        return;
    m_backBuffer.SetSize(clientWidth, clientHeight); // keeps the pixels both sizes hold
    RequestClientSize(clientWidth, clientHeight);
    if (clientWidth > oldWidth)
        m_exposed.push_back({oldWidth, 0, clientWidth, clientHeight});
    if (clientHeight > oldHeight)
        m_exposed.push_back({0, oldHeight, std::min(oldWidth, clientWidth), clientHeight});
    if (!m_exposed.empty())
        SchedulePaint();
}

void TWindowHost::RequestClientSize(int clientWidth, int clientHeight) {
    // No window system has windows without pixels.
    const TSize size{std::max(clientWidth, 1), std::max(clientHeight, 1)};
    if (size == m_platformSize)
        return;
    m_platformSize = size;
    if (m_sizeRequests.size() == kRememberedRequests)
        m_sizeRequests.pop_front();
    m_sizeRequests.push_back(size);
    m_platform.SetClientSize(m_window, size.cx, size.cy);
}

void TWindowHost::Resized(int clientWidth, int clientHeight) {
    const TSize size{clientWidth, clientHeight};
    auto echo = std::find(m_sizeRequests.begin(), m_sizeRequests.end(), size);
    if (echo != m_sizeRequests.end()) {
        m_sizeRequests.erase(m_sizeRequests.begin(), echo + 1);
        if (!m_sizeRequests.empty())
            return; // overtaken by a later request
    } else {
        m_sizeRequests.clear();
    }
    m_platformSize = size;
    // What the top control and a back buffer can take.
    const int frameWidth = m_top.Width() - m_top.ClientWidth();
    const int frameHeight = m_top.Height() - m_top.ClientHeight();
    int width = std::clamp(clientWidth, 0, m_top.MaxExtent() - frameWidth);
    int height = std::clamp(clientHeight, 0, m_top.MaxExtent() - frameHeight);
    const int64_t rowBytes = (int64_t(width) * 3 + 3) & ~int64_t(3);
    if (rowBytes > 0 && rowBytes * height > TBitmap::MaxBytes)
        height = int(TBitmap::MaxBytes / rowBytes);
    if (width != m_backBuffer.Width() || height != m_backBuffer.Height())
        m_top.SetClientSize(width, height);
    // A size the top control would not take goes back to the platform.
    RequestClientSize(m_top.ClientWidth(), m_top.ClientHeight());
}

void TWindowHost::Move(int left, int top) {
    if (TPoint{left, top} == m_platformPlace)
        return;
    m_platformPlace = {left, top};
    m_platform.SetWindowPosition(m_window, left, top);
}

void TWindowHost::Moved(int left, int top) {
    m_platformPlace = {left, top};
    m_top.SetBounds(left, top, m_top.Width(), m_top.Height());
}

void TWindowHost::SetState(WindowShowState state) {
    m_platform.SetWindowState(m_window, state);
}

void TWindowHost::SetStyle(const WindowSpec& spec) {
    m_platform.SetWindowStyle(m_window, spec);
}

void TWindowHost::StateChanged(WindowShowState state) {
    m_top.WindowStateChanged(state);
}

} // namespace kt
