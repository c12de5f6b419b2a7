/*
 * Rebuilds a component tree from a binary form stream into a root that the caller supplies.
 * ReadRootComponent drives the load: ReadState hands a component to ReadData, which reads its
 * properties and then its children, and ReadComponent calls ReadState again for each child.
 * References to other components wait in m_fixups until the whole tree exists, and Loaded is
 * called after they are resolved. The current component and property names are shared state from
 * which error messages are built. If the load throws, the components it created are deleted before
 * the error leaves.
 */
#include "kt/classes/Reader.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace kt {

TReader::TReader(std::string_view data) : m_in(FormStreamOf(data)) {}

// The root must not be null. It stays the caller's and is not deleted if reading fails.
void ReadComponentFromStream(std::string_view data, TComponent* root) {
    TReader reader(data);
    reader.ReadRootComponent(root);
}

// The default way to load a component: control goes straight back to the reader that called it.
void TComponent::ReadState(TReader& reader) {
    reader.ReadData(this);
}

void TReader::ReadRootComponent(TComponent* root) {
    m_root = root;
    m_componentName = root->Name().empty() ? root->ClassName() : root->Name();
    // These two flags record how far the load got, so that the handler below knows whether a
    // message still needs the component's name.
    bool loading = false;
    bool named = false;
    try {
        m_in.ReadSignature();
        if ((m_in.PeekByte() & 0xF0) == 0xF0 && (m_in.ReadByte() & ffChildPos))
            m_in.ReadInteger();
        m_in.ReadShortString(); // the class: the caller made the root
        std::string name = m_in.ReadShortString();
        if (!name.empty()) {
            m_componentName = name;
            root->SetName(name);
        }
        root->IncludeState(csLoading);
        root->IncludeState(csReading);
        m_loaded.push_back(root);
        try {
            root->ReadState(*this);
        } catch (const EReadError&) {
            // A property name that is still set means that ReadProperty raised the error and has
            // already put component and property into the message. ReadComponent clears the name,
            // so its errors still need a prefix.
            named = !m_propName.empty();
            throw;
        }
        root->ExcludeState(csReading);
        named = true; // fixup errors name their component and property
        // Comes after all reading, because a reference may name a component further on in the
        // stream, and before Loaded, so that each component finds its references set.
        ResolveFixups();
        loading = true;
        for (TComponent* c : m_loaded)
            c->Loaded();
    } catch (...) {
        // If a factory throws, ReadComponent does not reach its own reset of this flag.
        TComponent::SetNextLoading(false);
        // Newest first, so nested components go before the ones that contain them.
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            delete *it;
        // Existing components, the root and inherited ones, only lose their state flags. Deleted
        // ones are still in this list, so they are compared by address and not touched, which is
        // why m_created is cleared afterwards.
        for (TComponent* c : m_loaded) {
            if (std::find(m_created.begin(), m_created.end(), c) == m_created.end()) {
                c->ExcludeState(csLoading);
                c->ExcludeState(csReading);
            }
        }
        m_created.clear();
        root->ExcludeState(csLoading);
        root->ExcludeState(csReading);
        if (loading || named)
            throw;
        // Rethrows to sort by type. EClassNotFound comes first because it is an Exception too and
        // must keep its type; other toolkit errors become EReadError with the component's name,
        // and foreign exceptions pass unchanged.
        try {
            throw;
        } catch (const EClassNotFound&) {
            throw;
        } catch (const Exception& e) {
            throw EReadError("Error reading " + m_componentName + ": " + e.Message());
        }
    }
}

void TReader::ReadData(TComponent* instance) {
    while (!m_in.EndOfList())
        ReadProperty(instance);
    // From here on an error belongs to the child list, and a leftover name would make it look like
    // a property error.
    m_propName.clear();
    TComponent* saved = m_parent;
    m_parent = instance;
    // ReadComponent stores the depth it is given in m_depth, so children of the root are at one
    // level below it and theirs at one more.
    while (!m_in.EndOfList())
        ReadComponent(instance, m_depth + 1);
    m_parent = saved;
}

void TReader::ReadComponent(TComponent* parent, int depth) {
    if (depth > kMaxNesting)
        m_in.Error("Invalid stream format: components nested too deeply");
    uint8_t flags = 0;
    if ((m_in.PeekByte() & 0xF0) == 0xF0) {
        flags = m_in.ReadByte() & 0x0F;
        if (flags & ffChildPos)
            m_in.ReadInteger();
    }
    std::string className = m_in.ReadShortString();
    std::string name = m_in.ReadShortString();
    // Unnamed components appear in messages under their class. Children overwrite this name, which
    // does no harm in ReadData because a component's own properties come before its children.
    m_componentName = name.empty() ? className : name;
    m_propName.clear();

    TComponent* component = nullptr;
    // An inherited entry changes a component that the root already has. It is not added to
    // m_created, so a failed load leaves it alive.
    if (flags & ffInherited) {
        component = m_root->FindComponent(name);
        if (!component)
            throw EReadError(FormatMessage("Ancestor for '%s' not found", {name}));
        component->IncludeState(csLoading);
    } else {
        // The classes of the root's own fields are asked first, then the registry.
        const TClassInfo* cls = m_root->ClassInfo().FindFieldClass(className);
        if (!cls)
            cls = GetClass(className);
        if (!cls)
            throw EClassNotFound(FormatMessage("Class %s not found", {className}));
        if (!cls->Factory())
            throw EReadError(FormatMessage("Cannot create an instance of %s", {className}));
        // A root field of the same name must be able to hold the component; this is checked before
        // anything is created.
        if (!name.empty()) {
            const TFieldInfo* field = m_root->ClassInfo().FindField(name);
            if (field && !cls->InheritsFrom(field->FieldClass()))
                throw EReadError(FormatMessage("Field %s is a %s, not a %s",
                                               {name, field->FieldClass().Name(), className}));
        }
        TComponent::SetNextLoading(true);
        component = cls->Factory()(m_root);
        TComponent::SetNextLoading(false);
        // Recorded before the naming and all later steps, so that an error in any of them still
        // gets the component deleted.
        m_created.push_back(component);
        component->IncludeState(csLoading);
        component->SetName(name);
    }
    // An inherited entry can name a component that is already listed; listing it once keeps Loaded
    // to one call.
    if (std::find(m_loaded.begin(), m_loaded.end(), component) == m_loaded.end())
        m_loaded.push_back(component);
    component->IncludeState(csReading);
    component->SetParentComponent(parent);
    TComponent* saved = m_parent;
    int savedDepth = m_depth;
    m_parent = parent;
    m_depth = depth;
    component->ReadState(*this);
    m_parent = saved;
    m_depth = savedDepth;
    component->ExcludeState(csReading);
}

// Always throws, and callers depend on that: ReadOrdinal, for one, dereferences an optional right
// after the check. ReadProperty adds the component and property to the message.
void TReader::PropertyError(const std::string& message) const {
    throw EReadError(message);
}

void TReader::ReadProperty(TComponent* instance) {
    // Stands in until the name has been read, so that a failure in reading the name itself is
    // reported as "Button1.?".
    m_propName = "?";
    try {
        m_propName = m_in.ReadShortString();
        TInstance target = detail::InstanceOf(*instance);
        std::string_view path = m_propName;
        size_t dot;
        // Each part before a dot must be a property holding an object, which becomes the new
        // target. For "Font.Height" the loop moves to the Font object and leaves "Height".
        while ((dot = path.find('.')) != std::string_view::npos) {
            std::string_view segment = path.substr(0, dot);
            const TPropInfo* prop = target.Class->FindProperty(segment);
            if (!prop || prop->Kind() != TTypeKind::Class)
                PropertyError(FormatMessage("Property %s does not exist", {segment}));
            target = prop->GetObject(target.Ptr);
            if (!target)
                PropertyError(FormatMessage("Property %s holds no object", {segment}));
            path.remove_prefix(dot + 1);
        }
        std::string last(path);
        const TPropInfo* prop = target.Class->FindProperty(last);
        if (!prop) {
            // An unpublished name may still be one that the object defines itself. Only
            // TPersistent descendants can be asked, and the class check is what makes the cast
            // from the untyped pointer valid.
            if (target.Class->InheritsFrom(TPersistent::StaticClass())) {
                auto* persistent = static_cast<TPersistent*>(static_cast<TObject*>(target.Ptr));
                // Points to a local string, so it must be reset on every way out; the handler
                // below does it after a throw.
                m_definedName = &last;
                m_definedFound = false;
                persistent->DefineProperties(*this);
                m_definedName = nullptr;
                if (m_definedFound)
                    return;
            }
            PropertyError(FormatMessage("Property %s does not exist", {last}));
        }
        ReadPropValue(target, *prop, m_componentName + "." + m_propName);
    } catch (const Exception& e) {
        m_definedName = nullptr;
        throw EReadError("Error reading " + m_componentName + "." + m_propName + ": " +
                         e.Message());
    }
}

// DefineProperties calls this for the properties it knows. Only the first one that has a reader
// and the wanted name is read; the write procedure and the last argument play no part in loading.
void TReader::DefineProperty(const std::string& name, const ReadProc& read, const WriteProc&,
                             bool) {
    if (m_definedName && !m_definedFound && read && SameText(name, *m_definedName)) {
        m_definedFound = true;
        m_definedName = nullptr;
        read(*this);
    }
}

void TReader::ReadPropValue(TInstance target, const TPropInfo& prop, const std::string& path) {
    if (prop.Kind() == TTypeKind::Class)
        PropertyError("Invalid property value: a nested object is written as its properties");
    if (prop.ReadOnly())
        PropertyError("Property is read-only");
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
        ReadOrdinal(target, prop);
        return;
    case TTypeKind::Float: {
        long double value = ReadFloat();
        // A finite extended value may exceed the range of double, and converting it would not give
        // a usable number. Infinities and NaN are let through.
        if (std::isfinite(value) && std::fabs(value) > DBL_MAX)
            PropertyError("Invalid property value: out of range");
        prop.SetFloat(target.Ptr, double(value));
        return;
    }
    case TTypeKind::String:
        prop.SetStr(target.Ptr, ReadString());
        return;
    // A name is only queued here, with the path kept for a later error message; nil is set at
    // once.
    case TTypeKind::Component: {
        TValueType t = m_in.ReadValueType();
        if (t == vaNil)
            prop.SetComponent(target.Ptr, nullptr);
        else if (t == vaIdent)
            m_fixups.push_back({target, &prop, path, m_in.ReadShortString()});
        else
            PropertyError("Invalid property value: a component name expected");
        return;
    }
    case TTypeKind::Method: {
        TValueType t = m_in.ReadValueType();
        if (t == vaNil) {
            prop.SetMethod(target.Ptr, {});
            return;
        }
        if (t != vaIdent)
            PropertyError("Invalid property value: a method name expected");
        std::string name = m_in.ReadShortString();
        const TMethodInfo* method = m_root->ClassInfo().FindMethod(name);
        // The name has already been consumed, so returning leaves the stream at the next property
        // and the event as it was.
        if (!method && m_skipMissingMethods)
            return;
        if (!method)
            PropertyError(FormatMessage("Method %s not found in %s", {name, m_root->ClassName()}));
        // The code pointer is stored untyped by signature, so this comparison is what keeps an
        // event from calling a method with other parameters.
        if (method->Signature != prop.Signature)
            PropertyError(FormatMessage("Method %s does not fit the event", {name}));
        prop.SetMethod(target.Ptr, {m_root, method->Code});
        return;
    }
    case TTypeKind::Class:
        break;
    }
}

void TReader::ReadOrdinal(TInstance target, const TPropInfo& prop) {
    const TTypeInfo& type = *prop.Type;
    TValueType t = m_in.ReadValueType();
    int64_t value = 0;
    if (type.Kind == TTypeKind::Set) {
        if (t != vaSet)
            PropertyError("Invalid property value: a set expected");
        uint64_t bits = 0;
        for (std::string element; !(element = m_in.ReadShortString()).empty();) {
            // A set is a 64-bit mask: elements with ordinals 0 and 2 give 1 | 4 = 5. An ordinal of
            // 64 or more has no bit, and the shift would be undefined.
            auto ordinal = type.ElementType->EnumValue(element);
            if (!ordinal || *ordinal >= 64)
                PropertyError(FormatMessage("Invalid property value: %s is not a %s",
                                            {element, type.ElementType->Name}));
            bits |= uint64_t(1) << *ordinal;
        }
        value = int64_t(bits);
    } else if (type.Kind == TTypeKind::Enumeration) {
        // A Boolean may come as its own value type or as an identifier; other enumerations are
        // taken by name only, never by number.
        if (type.IsBoolean() && (t == vaTrue || t == vaFalse)) {
            value = t == vaTrue;
        } else if (t == vaIdent) {
            std::string name = m_in.ReadShortString();
            auto ordinal = type.EnumValue(name);
            if (!ordinal)
                PropertyError(
                    FormatMessage("Invalid property value: %s is not a %s", {name, type.Name}));
            value = *ordinal;
        } else {
            PropertyError(FormatMessage("Invalid property value: a %s expected", {type.Name}));
        }
    } else {
        if (t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64) {
            value = m_in.ReadIntPayload(t);
        } else if (t == vaIdent) {
            std::string name = m_in.ReadShortString();
            std::optional<int64_t> v = type.IdentToInt ? type.IdentToInt(name) : std::nullopt;
            if (!v)
                PropertyError(
                    FormatMessage("Invalid property value: %s is not a %s", {name, type.Name}));
            value = *v;
        } else {
            PropertyError("Invalid property value: an integer expected");
        }
        // Checked for numbers and named constants alike, before the setter sees the value.
        if (value < type.MinValue || value > type.MaxValue)
            PropertyError(FormatMessage("Invalid property value: %s is out of range",
                                        {std::to_string(value)}));
    }
    prop.SetOrd(target.Ptr, value);
}

int64_t TReader::ReadInteger() {
    return m_in.ReadInteger();
}

bool TReader::ReadBoolean() {
    TValueType t = m_in.ReadValueType();
    if (t != vaTrue && t != vaFalse)
        PropertyError("Invalid property value: a Boolean expected");
    return t == vaTrue;
}

std::string TReader::ReadString() {
    TValueType t = m_in.ReadValueType();
    if (t != vaString && t != vaLString && t != vaWString && t != vaUTF8String)
        PropertyError("Invalid property value: a string expected");
    return m_in.ReadStringPayload(t);
}

// Some words have value types of their own in the stream; they are turned back into the spelling
// that the text form uses.
std::string TReader::ReadIdent() {
    TValueType t = m_in.ReadValueType();
    switch (t) {
    case vaIdent:
        return m_in.ReadShortString();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        PropertyError("Invalid property value: an identifier expected");
    }
}

// Integers are accepted as well, so a float property may be stored as a whole number.
long double TReader::ReadFloat() {
    TValueType t = m_in.ReadValueType();
    switch (t) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        return static_cast<long double>(m_in.ReadIntPayload(t));
    case vaExtended:
        return ExtendedToLongDouble(m_in.ReadExtendedPayload());
    case vaSingle:
        return std::bit_cast<float>(m_in.ReadUInt32());
    case vaDouble:
    case vaDate:
        return std::bit_cast<double>(m_in.ReadUInt64());
    case vaCurrency:
        // Undoes the fixed scale of four decimals: 12500 becomes 1.25.
        return static_cast<long double>(int64_t(m_in.ReadUInt64())) / 10000;
    default:
        PropertyError("Invalid property value: a number expected");
    }
}

void TReader::ReadListBegin() {
    if (m_in.ReadValueType() != vaList)
        PropertyError("Invalid property value: a list expected");
}

// Takes "Edit1" or "Form1.Edit1". A prefix other than the root's name gives null, so references do
// not reach outside the root.
TComponent* TReader::FindReference(const std::string& name) const {
    std::string_view n = name;
    size_t dot = n.find('.');
    if (dot != std::string_view::npos) {
        if (!SameText(n.substr(0, dot), m_root->Name()))
            return nullptr;
        n.remove_prefix(dot + 1);
    }
    if (SameText(n, m_root->Name()))
        return m_root;
    return m_root->FindComponent(n);
}

void TReader::ResolveFixups() {
    for (const Fixup& f : m_fixups) {
        TComponent* c = FindReference(f.RefName);
        if (!c)
            throw EReadError("Error reading " + f.Path + ": no component named " + f.RefName);
        // The class is checked before the setter runs, since the reference came from the stream by
        // name alone.
        const TClassInfo& required = f.Prop->ComponentClass();
        if (!c->InheritsFrom(required))
            throw EReadError("Error reading " + f.Path + ": " + f.RefName + " is a " +
                             c->ClassName() + ", not a " + required.Name());
        f.Prop->SetComponent(f.Target.Ptr, c);
    }
    m_fixups.clear();
}

} // namespace kt
