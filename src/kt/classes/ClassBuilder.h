#pragma once
// Filling a class description: one call per published property, field or method, in
// declaration order. In the class's .cpp file:
//
//   const TClassInfo& TktRotarySwitch::StaticClass() {
//       static const auto info = TClassBuilder<TktRotarySwitch>("TktRotarySwitch")
//           .Boolean("AllowArrowKeys", &TktRotarySwitch::AllowArrowKeys,
//                    &TktRotarySwitch::SetAllowArrowKeys, true)
//           .Color("BackgroundColor", ..., clBtnFace)
//           .Event("OnChange", &TktRotarySwitch::OnChange)
//           .Publish("Enabled")
//           .Build();
//       return *info;
//   }
//
// Getters take the object (const), setters the object and the value: member functions or
// lambdas. A default of NoDefault means "always stored".
#include "kt/Export.h"
#include "kt/classes/ClassInfo.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/Object.h"

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

namespace kt {

class TComponent;
class TFont;

inline constexpr std::nullopt_t NoDefault = std::nullopt;

// Class descriptions of registered classes that do not derive from TObject (graphics sits
// below the component model). Specialised where such a class is registered.
template <class T> const TClassInfo& ForeignClassInfo();
template <> KT_API const TClassInfo& ForeignClassInfo<TFont>();

KT_API const TTypeInfo& ColorTypeInfo();
KT_API const TTypeInfo& CursorTypeInfo();

namespace detail {

template <class C> C* Cast(void* p) {
    if constexpr (std::is_base_of_v<TObject, C>)
        return static_cast<C*>(static_cast<TObject*>(p));
    else
        return static_cast<C*>(p);
}
template <class C> const C* Cast(const void* p) {
    if constexpr (std::is_base_of_v<TObject, C>)
        return static_cast<const C*>(static_cast<const TObject*>(p));
    else
        return static_cast<const C*>(p);
}

template <class T> TInstance InstanceOf(T& object) {
    if constexpr (std::is_base_of_v<TObject, T>)
        return {static_cast<void*>(static_cast<TObject*>(&object)), &object.ClassInfo()};
    else
        return {static_cast<void*>(&object), &ForeignClassInfo<T>()};
}

template <class T> int64_t ToOrd(const T& v) {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return int64_t(v);
    else if constexpr (requires { v.Bits(); })
        return int64_t(v.Bits());
    else
        return int64_t(v.Bits);
}

template <class T> T FromOrd(int64_t v) {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return static_cast<T>(v);
    else if constexpr (requires { T::FromBits(uint64_t(0)); })
        return T::FromBits(uint64_t(v));
    else {
        T t{};
        t.Bits = static_cast<decltype(t.Bits)>(v);
        return t;
    }
}

template <class G, class C> using GetResult = std::decay_t<std::invoke_result_t<G, const C&>>;

template <class C> TComponentFactory FactoryFor() {
    if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                  std::is_constructible_v<C, TComponent*>)
        return [](TComponent* owner) -> TComponent* { return new C(owner); };
    else
        return nullptr;
}

} // namespace detail

template <class C> class TClassBuilder {
public:
    explicit TClassBuilder(std::string name) {
        const TClassInfo* parent = nullptr;
        if constexpr (requires { typename C::Inherited; })
            parent = &C::Inherited::StaticClass();
        else if constexpr (std::is_base_of_v<TObject, C> && !std::is_same_v<C, TObject>)
            parent = &TObject::StaticClass();
        m_info = std::make_unique<TClassInfo>(std::move(name), parent);
        m_info->SetFactory(detail::FactoryFor<C>());
    }

    // Any ordinal: integers, enumerations (by value name), sets, named integers.
    template <class G, class S>
    TClassBuilder& Ordinal(std::string name, const TTypeInfo& type, G get, S set,
                           std::optional<int64_t> def) {
        using V = detail::GetResult<G, C>;
        TPropInfo& p = Make(std::move(name), type);
        p.GetOrd = [get](const void* o) { return detail::ToOrd(std::invoke(get, *Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [set](void* o, int64_t v) {
                std::invoke(set, *Self(o), detail::FromOrd<V>(v));
            };
        p.Default = def;
        return *this;
    }
    template <class G, class S>
    TClassBuilder& Integer(std::string name, G get, S set, std::optional<int64_t> def) {
        using V = detail::GetResult<G, C>;
        const TTypeInfo& type = sizeof(V) > 4 ? Int64TypeInfo() : IntegerTypeInfo();
        return Ordinal(std::move(name), type, get, set, def);
    }
    template <class G, class S>
    TClassBuilder& Boolean(std::string name, G get, S set, std::optional<bool> def) {
        std::optional<int64_t> d;
        if (def)
            d = *def ? 1 : 0;
        return Ordinal(std::move(name), BooleanTypeInfo(), get, set, d);
    }
    template <class G, class S, class D = int64_t>
    TClassBuilder& Enum(std::string name, const TTypeInfo& type, G get, S set,
                        std::optional<D> def) {
        std::optional<int64_t> d;
        if (def)
            d = detail::ToOrd(*def);
        return Ordinal(std::move(name), type, get, set, d);
    }
    template <class G, class S>
    TClassBuilder& Set(std::string name, const TTypeInfo& type, G get, S set,
                       std::optional<detail::GetResult<G, C>> def) {
        std::optional<int64_t> d;
        if (def)
            d = detail::ToOrd(*def);
        return Ordinal(std::move(name), type, get, set, d);
    }
    template <class G, class S>
    TClassBuilder& Color(std::string name, G get, S set, std::optional<int64_t> def) {
        return Ordinal(std::move(name), ColorTypeInfo(), get, set, def);
    }
    template <class G, class S>
    TClassBuilder& Cursor(std::string name, G get, S set, std::optional<int64_t> def) {
        return Ordinal(std::move(name), CursorTypeInfo(), get, set, def);
    }

    // Stored when not empty.
    template <class G, class S> TClassBuilder& String(std::string name, G get, S set) {
        TPropInfo& p = Make(std::move(name), StringTypeInfo());
        p.GetStr = [get](const void* o) { return std::string(std::invoke(get, *Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetStr = [set](void* o, const std::string& v) { std::invoke(set, *Self(o), v); };
        return *this;
    }
    // Stored when not 0.
    template <class G, class S> TClassBuilder& Float(std::string name, G get, S set) {
        using V = detail::GetResult<G, C>;
        TPropInfo& p = Make(std::move(name), FloatTypeInfo());
        p.GetFloat = [get](const void* o) { return double(std::invoke(get, *Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetFloat = [set](void* o, double v) {
                if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<V>::max()))
                    throw EPropertyError("Value out of range: " + std::to_string(v));
                std::invoke(set, *Self(o), V(v));
            };
        return *this;
    }

    // A nested object streamed as its own properties ("Labels.Font.Height"). The getter
    // returns a reference or a pointer (null: nothing to stream) and takes a non-const object.
    template <class G> TClassBuilder& Object(std::string name, G get) {
        TPropInfo& p = Make(std::move(name), ClassTypeInfo());
        p.GetObject = [get](void* o) -> TInstance {
            auto&& r = std::invoke(get, *Self(o));
            if constexpr (std::is_pointer_v<std::decay_t<decltype(r)>>) {
                if (!r)
                    return {};
                return detail::InstanceOf(*r);
            } else {
                return detail::InstanceOf(r);
            }
        };
        return *this;
    }

    // A reference to a component, written as its name; stored when set.
    template <class G, class S> TClassBuilder& Component(std::string name, G get, S set) {
        using T = std::remove_pointer_t<detail::GetResult<G, C>>;
        TPropInfo& p = Make(std::move(name), ComponentTypeInfo());
        p.ComponentClass = &T::StaticClass;
        p.GetComponent = [get](const void* o) -> TComponent* {
            return const_cast<std::remove_const_t<T>*>(std::invoke(get, *Self(o)));
        };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetComponent = [set](void* o, TComponent* c) {
                std::invoke(set, *Self(o), dynamic_cast<T*>(c));
            };
        return *this;
    }

    // An event of any TMethodEvent type, a public member: .Event("OnChange", &C::OnChange).
    // Stored when assigned to a method of the root.
    template <class E, class B>
    requires std::derived_from<C, B> TClassBuilder& Event(std::string name, E B::*event) {
        return Event(
            std::move(name), [event](const C& c) -> const E& { return c.*event; },
            [event](C& c, E e) { c.*event = std::move(e); });
    }
    // An event read and written through a getter and a setter.
    template <class G, class S> TClassBuilder& Event(std::string name, G get, S set) {
        using E = detail::GetResult<G, C>;
        using Code = typename E::CodeType;
        TPropInfo& p = Make(std::move(name), MethodTypeInfo());
        p.Signature = typeid(Code);
        p.GetMethod = [get](const void* o) { return std::invoke(get, *Self(o)).Method(); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetMethod = [set](void* o, TGenericMethod m) {
                std::invoke(set, *Self(o), E(m.Data, FromGenericCode<Code>(m.Code)));
            };
        return *this;
    }

    // Publishes a property that a base declares (published or not), in this place, with a new
    // stream default if one is given.
    TClassBuilder& Publish(const std::string& name) {
        const TPropInfo* base = m_info->Parent() ? m_info->Parent()->FindDeclared(name) : nullptr;
        if (!base)
            throw std::logic_error("Publish: no property " + name + " in the base");
        TPropInfo& p = m_info->NewProperty(base->Name, *base->Type);
        p = *base;
        p.Published = true;
        m_last = &p;
        return *this;
    }
    TClassBuilder& Publish(const std::string& name, std::optional<int64_t> def) {
        Publish(name);
        m_last->Default = def;
        return *this;
    }

    // Modifiers of the property added last.
    TClassBuilder& Stored(std::function<bool(const C&)> stored) {
        m_last->Stored = [stored](const void* o) { return stored(*Self(o)); };
        return *this;
    }
    TClassBuilder& NotStored() {
        m_last->NeverStored = true;
        return *this;
    }
    // Declared for descendants to publish, not published here.
    TClassBuilder& Unpublished() {
        m_last->Published = false;
        return *this;
    }

    // A published field that refers to the owned component of the same name:
    // .Field("Label1", &TForm2::Label1) or a callable giving a T*& to the field.
    template <class F> TClassBuilder& Field(std::string name, F ref) {
        using T = std::remove_pointer_t<std::remove_cvref_t<std::invoke_result_t<F, C&>>>;
        TFieldInfo f;
        f.Name = std::move(name);
        f.FieldClass = &T::StaticClass;
        f.Set = [ref](TObject* o, TComponent* c) {
            std::invoke(ref, *static_cast<C*>(o)) = dynamic_cast<T*>(c);
        };
        f.Get = [ref](const TObject* o) -> TComponent* {
            return std::invoke(ref, *const_cast<C*>(static_cast<const C*>(o)));
        };
        m_info->AddField(std::move(f));
        return *this;
    }

    // A published method that events in a stream may name.
    template <class M, class... Args>
    TClassBuilder& Method(std::string name, void (M::*method)(Args...)) {
        static_assert(std::is_base_of_v<M, C> && std::is_base_of_v<TObject, M>);
        using Code = void (TObject::*)(Args...);
        Code code = static_cast<Code>(method);
        m_info->AddMethod({std::move(name), typeid(Code), ToGenericCode(code)});
        return *this;
    }

    // The properties that an object of a class outside TPersistent streams itself:
    // .DefineProperties([](TIcon& icon, TFiler& filer) { filer.DefineProperty("Data", ...); })
    template <class F> TClassBuilder& DefineProperties(F define) {
        m_info->SetDefineProperties(
            [define](void* o, TFiler& filer) { std::invoke(define, *Self(o), filer); });
        return *this;
    }

    // Overrides the factory (for a class whose constructor needs more than the owner).
    TClassBuilder& Factory(TComponentFactory factory) {
        m_info->SetFactory(factory);
        return *this;
    }

    std::unique_ptr<const TClassInfo> Build() {
        m_info->ListNewProperties();
        return std::move(m_info);
    }

private:
    static C* Self(void* p) { return detail::Cast<C>(p); }
    static const C* Self(const void* p) { return detail::Cast<C>(p); }

    // Made where it stays: a property's functions are never moved.
    TPropInfo& Make(std::string name, const TTypeInfo& type) {
        m_last = &m_info->NewProperty(std::move(name), type);
        return *m_last;
    }

    std::unique_ptr<TClassInfo> m_info;
    TPropInfo* m_last = nullptr; // what the modifiers change
};

} // namespace kt
