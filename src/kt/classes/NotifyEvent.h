#pragma once
// Events: one handler each, a member function of an object or any callable. Every event type is
// a TMethodEvent<Args...>; later layers add their own signatures (mouse, key, context popup)
// and stream them the same way, bound by name through the root.
//
//   sw->OnChange = [&](TObject* sender) { ... };      // a lambda, captures and all
//   sw->OnChange = {this, &TMyForm::SwitchChange};    // a member, also one a base declares
//
// A handler bound to a member of a component is dropped when that component is freed: the
// event then counts as not assigned and calls nothing.
#include "kt/Export.h"

#include <bit>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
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

// A method pointer with its signature erased, as streams name it; Signature of the property
// tells which TMethodEvent it came from.
struct KT_API TGenericMethod {
    TObject* Data = nullptr;
    TGenericCode Code = nullptr;
};

// Whether `object` is a component, and then a token that expires when it is freed.
KT_API bool ComponentLife(const TObject* object, std::weak_ptr<const void>& life);

namespace detail {

// What an event holds; shared, never changed, by the copies of an event.
template <class... Args> class TEventHandler {
public:
    virtual ~TEventHandler() = default;
    // Calls the handler if it is alive. `self` holds it: a handler that keeps state of its own
    // (a lambda's captures) keeps a copy while it runs, as the call may reassign the event.
    using TSelf = std::shared_ptr<const TEventHandler>;
    virtual void Call(const TSelf& self, Args... args) const = 0;
    // False once the component it is bound to has been freed.
    virtual bool Alive() const { return true; }
    // A member of a TObject: what a stream writes.
    virtual TGenericMethod Method() const { return {}; }
    // The same object and member (of any class); a callable is only the same as itself.
    virtual bool SameMember(const TEventHandler&) const { return false; }

    // A member of a class outside TObject, as bytes to compare.
    struct TMember {
        const void* Object = nullptr;
        std::type_index Class = typeid(void);
        unsigned char Code[sizeof(TGenericCode)] = {};
    };
    virtual bool Member(TMember&) const { return false; }
};

// Guards a handler bound to a member of a component.
class TLifeGuard {
public:
    explicit TLifeGuard(const TObject* object) { m_guarded = ComponentLife(object, m_life); }
    bool Alive() const { return !m_guarded || !m_life.expired(); }

private:
    std::weak_ptr<const void> m_life;
    bool m_guarded = false;
};

// A member function of a class derived from TObject, kept as TObject's so that the same object
// and function compare equal whatever class the binding named.
template <class... Args> class TObjectMethod final : public TEventHandler<Args...> {
public:
    using Code = void (TObject::*)(Args...);
    TObjectMethod(TObject* data, Code code) : m_data(data), m_code(code), m_guard(data) {}
    void Call(const typename TEventHandler<Args...>::TSelf&, Args... args) const override {
        // Nothing of this is read after the call, which may free it.
        if (m_guard.Alive())
            (m_data->*m_code)(std::forward<Args>(args)...);
    }
    bool Alive() const override { return m_guard.Alive(); }
    TGenericMethod Method() const override { return {m_data, ToGenericCode(m_code)}; }
    bool SameMember(const TEventHandler<Args...>& other) const override {
        const TGenericMethod m = other.Method();
        return m.Data == m_data && m.Code == ToGenericCode(m_code);
    }

private:
    TObject* m_data;
    Code m_code;
    TLifeGuard m_guard;
};

// A member function of a class outside TObject (the object may still be a component).
template <class C, class... Args> class TForeignMethod final : public TEventHandler<Args...> {
public:
    using Code = void (C::*)(Args...);
    template <class O>
    TForeignMethod(O* object, Code code)
        : m_object(object), m_code(code), m_guard(GuardOf(object)) {}
    void Call(const typename TEventHandler<Args...>::TSelf&, Args... args) const override {
        if (m_guard.Alive())
            (m_object->*m_code)(std::forward<Args>(args)...);
    }
    bool Alive() const override { return m_guard.Alive(); }
    bool SameMember(const TEventHandler<Args...>& other) const override {
        typename TEventHandler<Args...>::TMember a, b;
        return Member(a) && other.Member(b) && a.Object == b.Object && a.Class == b.Class &&
               std::memcmp(a.Code, b.Code, sizeof a.Code) == 0;
    }
    bool Member(typename TEventHandler<Args...>::TMember& m) const override {
        static_assert(sizeof(Code) == sizeof m.Code);
        m.Object = m_object;
        m.Class = typeid(C);
        std::memcpy(m.Code, &m_code, sizeof m.Code);
        return true;
    }

private:
    template <class O> static const TObject* GuardOf(O* object) {
        if constexpr (std::is_base_of_v<TObject, O>)
            return static_cast<const TObject*>(object);
        else
            return nullptr;
    }

    C* m_object;
    Code m_code;
    TLifeGuard m_guard;
};

template <class F> inline constexpr bool IsFunction = false;
template <class R, class... A> inline constexpr bool IsFunction<std::function<R(A...)>> = true;

template <class F, class... Args> class TCallable final : public TEventHandler<Args...> {
public:
    explicit TCallable(F f) : m_f(std::move(f)) {}
    void Call(const typename TEventHandler<Args...>::TSelf& self, Args... args) const override {
        const auto keep = self;
        m_f(std::forward<Args>(args)...);
    }

private:
    mutable F m_f;
};

} // namespace detail

template <class... Args> class TMethodEvent {
public:
    using CodeType = void (TObject::*)(Args...);

    TMethodEvent() = default;
    TMethodEvent(std::nullptr_t) {}

    // A member function of `object`, declared by its class or a base: {this, &TForm2::Handler}.
    // Assigned when the function is set, whatever the object.
    template <class O, class C>
    requires std::derived_from<O, C> TMethodEvent(O* object, void (C::*method)(Args...)) {
        if (!method)
            return;
        if constexpr (std::is_base_of_v<TObject, C>)
            m_handler = std::make_shared<const detail::TObjectMethod<Args...>>(
                static_cast<TObject*>(static_cast<C*>(object)), static_cast<CodeType>(method));
        else
            m_handler = std::make_shared<const detail::TForeignMethod<C, Args...>>(object, method);
    }

    // Any callable taking the event's arguments: a lambda with its captures, a function.
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, TMethodEvent> &&
             !std::is_null_pointer_v<std::remove_cvref_t<F>> &&
             std::invocable<std::decay_t<F>&, Args...>) TMethodEvent(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || detail::IsFunction<D>) {
            if (!static_cast<bool>(f))
                return;
        }
        m_handler = std::make_shared<const detail::TCallable<D, Args...>>(std::forward<F>(f));
    }

    // Make(this, &TForm2::Handler), the same as the two-argument constructor.
    template <class O, class C> static TMethodEvent Make(O* object, void (C::*method)(Args...)) {
        return TMethodEvent(object, method);
    }

    bool Assigned() const { return m_handler && m_handler->Alive(); }
    void Clear() { m_handler.reset(); }

    // Calls the handler if assigned. The handler may reassign or free the event it runs from.
    void operator()(Args... args) const {
        if (m_handler)
            m_handler->Call(m_handler, std::forward<Args>(args)...);
    }

    // The object and member function when the handler is a member of a TObject; what a stream
    // writes by name. Empty for a callable or a dropped handler.
    TGenericMethod Method() const { return Assigned() ? m_handler->Method() : TGenericMethod{}; }

    // Equal when both are unassigned, are copies of one another, or hold the same object and
    // member function.
    friend bool operator==(const TMethodEvent& a, const TMethodEvent& b) {
        const bool assigned = a.Assigned();
        if (assigned != b.Assigned())
            return false;
        return !assigned || a.m_handler == b.m_handler || a.m_handler->SameMember(*b.m_handler);
    }

private:
    std::shared_ptr<const detail::TEventHandler<Args...>> m_handler;
};

// OnChange of the controls and settings objects, and the switch's PaintHook.
using TNotifyEvent = TMethodEvent<TObject*>;

} // namespace kt
