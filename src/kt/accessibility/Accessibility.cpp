/*
 * Holds the process's single AT-SPI bridge: StartAccessibility creates it when absent and starts
 * it on every call; after StopAccessibility destroys it, AccessibleTree returns null again.
 */
#include "kt/accessibility/Accessibility.h"

#include "kt/accessibility/AtspiBridge.h"

#include <memory>

namespace kt {

namespace {

std::unique_ptr<TAtspiBridge>& Bridge() {
    static std::unique_ptr<TAtspiBridge> bridge;
    return bridge;
}

} // namespace

void StartAccessibility() {
    if (!Bridge())
        Bridge() = std::make_unique<TAtspiBridge>();
    Bridge()->Start();
}

void StopAccessibility() {
    Bridge().reset();
}

TAccessibleTree* AccessibleTree() {
    return Bridge() ? &Bridge()->Tree() : nullptr;
}

} // namespace kt
