#pragma once
// Method pointers: an object and one of its member functions, as events and hooks hold them.
// Every event type is a TMethodEvent<Args...>; later layers add their own signatures
// (mouse, key, context popup) and stream them the same way, bound by name through the root.
#include <bit>
#include <type_traits>
#include <utility>

namespace kt {

class TObject;

// The form in which the class registry keeps any member function of a TObject-derived class;
// converted back to its real type only where the signature has been checked.
using TGenericCode = void (TObject::*)();

// Same-size bit copies between member-function pointer types of TObject (a round trip gives
// back the original pointer).
template <class Code> TGenericCode ToGenericCode(Code code) {
    static_assert(sizeof(Code) == sizeof(TGenericCode));
    return std::bit_cast<TGenericCode>(code);
}
template <class Code> Code FromGenericCode(TGenericCode code) {
    static_assert(sizeof(Code) == sizeof(TGenericCode));
    return std::bit_cast<Code>(code);
}

template <class... Args> struct TMethodEvent {
    using CodeType = void (TObject::*)(Args...);

    TObject* Data = nullptr;
    CodeType Code = nullptr;

    TMethodEvent() = default;
    TMethodEvent(TObject* data, CodeType code) : Data(data), Code(code) {}

    // Binds any member function of a class derived from TObject: Make(this, &TForm2::Handler).
    template <class C, class = std::enable_if_t<std::is_base_of_v<TObject, C>>>
    static TMethodEvent Make(C* object, void (C::*method)(Args...)) {
        return TMethodEvent(static_cast<TObject*>(object), static_cast<CodeType>(method));
    }

    // Assigned when the code is set, whatever the object.
    bool Assigned() const { return Code != nullptr; }
    void Clear() { *this = TMethodEvent(); }

    // Calls the handler if assigned.
    void operator()(Args... args) const {
        if (Code)
            (Data->*Code)(std::forward<Args>(args)...);
    }

    friend bool operator==(const TMethodEvent& a, const TMethodEvent& b) {
        return a.Data == b.Data && a.Code == b.Code;
    }
};

// OnChange of the controls and settings objects, and the switch's PaintHook.
using TNotifyEvent = TMethodEvent<TObject*>;

} // namespace kt
