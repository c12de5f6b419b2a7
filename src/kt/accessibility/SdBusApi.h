#pragma once
// sd-bus from libsystemd, loaded the first time accessibility is asked for rather than when the
// program starts: a program that no assistive technology listens to maps no part of it. Files
// that talk D-Bus include this and call through `SdBus()`; the table fills on the first call.
#include <systemd/sd-bus.h>

// clang-format off
#define KT_SD_BUS_FUNCTIONS(X) \
    X(sd_bus_add_fallback) \
    X(sd_bus_add_filter) \
    X(sd_bus_add_object) \
    X(sd_bus_call_method_async) \
    X(sd_bus_error_free) \
    X(sd_bus_close) \
    X(sd_bus_get_events) \
    X(sd_bus_get_fd) \
    X(sd_bus_get_timeout) \
    X(sd_bus_get_unique_name) \
    X(sd_bus_match_signal_async) \
    X(sd_bus_message_append) \
    X(sd_bus_message_append_basic) \
    X(sd_bus_message_close_container) \
    X(sd_bus_message_enter_container) \
    X(sd_bus_message_exit_container) \
    X(sd_bus_message_get_error) \
    X(sd_bus_message_get_interface) \
    X(sd_bus_message_get_member) \
    X(sd_bus_message_get_path) \
    X(sd_bus_message_get_signature) \
    X(sd_bus_message_get_type) \
    X(sd_bus_message_is_method_error) \
    X(sd_bus_message_new_method_return) \
    X(sd_bus_message_new_signal) \
    X(sd_bus_message_open_container) \
    X(sd_bus_message_peek_type) \
    X(sd_bus_message_read) \
    X(sd_bus_message_read_basic) \
    X(sd_bus_message_skip) \
    X(sd_bus_message_unref) \
    X(sd_bus_new) \
    X(sd_bus_open_user) \
    X(sd_bus_process) \
    X(sd_bus_reply_method_errorf) \
    X(sd_bus_send) \
    X(sd_bus_set_address) \
    X(sd_bus_set_bus_client) \
    X(sd_bus_slot_unref) \
    X(sd_bus_start) \
    X(sd_bus_unref)
// clang-format on

namespace kt {

struct SdBusApi {
#define KT_SD_BUS_MEMBER(name) decltype(&::name) name;
    KT_SD_BUS_FUNCTIONS(KT_SD_BUS_MEMBER)
#undef KT_SD_BUS_MEMBER
};

// The loaded table; null when libsystemd.so.0 or one of the functions is missing.
const SdBusApi* SdBus();

} // namespace kt
