/*
 * Builds a component tree from a binary form stream. ReadRootComponent reads the root's header and
 * calls ReadState, which comes back through ReadData; that reads the instance's properties and
 * then its children, each child going through ReadComponent and ReadState again. Component
 * references wait in m_fixups until the whole tree exists, and Loaded runs after they are set. The
 * path, offset and m_errorPlaced members follow the reading position so that a failure can be
 * reported with its place, and only once. A failure leads back to ReadRootComponent, which deletes
 * the components made and clears the loading states.
 */
#include "kt/classes/Reader.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/StreamDamage.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace kt {

namespace {
// Runs inside the constructor's initializer list, so a bad header raises here, before a root is
// touched, and still carries the note on text-mode damage.
TValueReader OpenStream(std::string_view data) {
    try {
        return TValueReader(data, FormStreamOf(data));
    } catch (const EReadError& e) {
        throw WithTextModeDamageNote(e, data);
    }
}

std::string ComponentText(const std::string& name, const std::string& className) {
    return name.empty() ? "(unnamed " + PrintableName(className) + ")" : PrintableName(name);
}

// Where the bytes at fault are, as far as the exception knows it.
size_t OffsetOf(const Exception& e, size_t otherwise) {
    // Only an EReadError with a known offset wins; npos means that it has none, and the caller's
    // estimate is used.
    auto* read = dynamic_cast<const EReadError*>(&e);
    return read && read->Offset() != std::string::npos ? read->Offset() : otherwise;
}
} // namespace

// m_data is a view, so the caller's bytes must outlive the reader; the error messages look at them
// again.
TReader::TReader(std::string_view data) : m_data(data), m_in(OpenStream(data)) {}

void ReadComponentFromStream(std::string_view data, TComponent* root) {
    TReader reader(data);
    reader.ReadRootComponent(root);
}

void TComponent::ReadState(TReader& reader) {
    reader.ReadData(this);
}

void TReader::ReadRootComponent(TComponent* root) {
    m_root = root;
    m_componentPath = ComponentText(root->Name(), root->ClassName());
    m_componentOffset = m_in.Position();
    m_errorPlaced = false;
    bool loading = false;
    try {
        m_in.ReadSignature();
        m_componentOffset = m_in.Position();
        // The high nibble F marks an optional flags byte ahead of the class name: 0xF2 is taken as
        // flags, while 0x06 stays unread as the length of a six-letter name. The && order matters,
        // since ReadByte must consume the byte only after the peek has recognised it.
        if ((m_in.PeekByte() & 0xF0) == 0xF0 && (m_in.ReadByte() & ffChildPos))
            m_in.ReadInteger();
        m_in.ReadShortString(); // the class: the caller made the root
        std::string name = m_in.ReadShortString();
        if (!name.empty()) {
            m_componentPath = PrintableName(name);
            root->SetName(name);
        }
        root->IncludeState(csLoading);
        root->IncludeState(csReading);
        m_loaded.push_back(root);
        m_inLoaded.insert(root);
        root->ReadState(*this);
        root->ExcludeState(csReading);
        ResolveFixups();
        // From here on the stream is done, and an exception comes from a Loaded call; the handler
        // cleans up just the same but rethrows it unchanged.
        loading = true;
        for (TComponent* c : m_loaded)
            c->Loaded();
    } catch (...) {
        // ReadComponent turns this flag on around the factory call; a factory that throws skips
        // the line that turns it off.
        TComponent::SetNextLoading(false);
        // Newest first, so children go before the parents that were made ahead of them.
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            delete *it;
        // m_loaded still lists the components just deleted, so their addresses are collected and
        // only the survivors, such as the root and inherited components from before the read, have
        // their states cleared.
        const std::unordered_set<const TComponent*> created(m_created.begin(), m_created.end());
        for (TComponent* c : m_loaded) {
            if (!created.contains(c)) {
                c->ExcludeState(csLoading);
                c->ExcludeState(csReading);
            }
        }
        m_created.clear();
        root->ExcludeState(csLoading);
        root->ExcludeState(csReading);
        if (loading)
            throw;
        // Rethrows to sort by type: EClassNotFound must be caught first or it would turn into an
        // EReadError, and an exception outside the Exception family leaves as it is. The message
        // needs only saved strings and the stream bytes, so it can be built after the deletions.
        try {
            throw;
        } catch (const EClassNotFound& e) {
            throw EClassNotFound(Placed(e), OffsetOf(e, m_componentOffset));
        } catch (const Exception& e) {
            throw EReadError(Placed(e), OffsetOf(e, m_componentOffset));
        }
    }
}

std::string TReader::Placed(const Exception& e) const {
    std::string message = e.Message();
    // A property or reference error already has its path and offset in the text; a second prefix
    // would repeat them.
    if (!m_errorPlaced)
        message = "Error reading " + m_componentPath + " at offset " +
                  std::to_string(OffsetOf(e, m_componentOffset)) + ": " + message;
    std::string note = TextModeDamageNote(m_data);
    return note.empty() ? message : message + ". " + note;
}

void TReader::ReadData(TComponent* instance) {
    while (!m_in.EndOfList())
        ReadProperty(instance);
    m_propName.clear();
    // m_parent names the instance only while its children are read; during its own properties it
    // is still the enclosing component.
    TComponent* saved = m_parent;
    m_parent = instance;
    while (!m_in.EndOfList())
        ReadComponent(instance, m_depth + 1);
    m_parent = saved;
}

void TReader::ReadComponent(TComponent* parent, int depth) {
    // Each level recurses through ReadState, so the limit bounds how much stack a damaged stream
    // can use. The root's children have depth 1.
    if (depth > kMaxNesting)
        m_in.Error("Invalid stream format: components nested too deeply");
    size_t entry = m_in.Position();
    m_errorPlaced = false;
    uint8_t flags = 0;
    if ((m_in.PeekByte() & 0xF0) == 0xF0) {
        flags = m_in.ReadByte() & 0x0F;
        if (flags & ffChildPos)
            m_in.ReadInteger();
    }
    std::string className = m_in.ReadShortString();
    std::string name = m_in.ReadShortString();
    std::string savedPath = m_componentPath;
    size_t savedOffset = m_componentOffset;
    m_componentPath += "." + ComponentText(name, className);
    m_componentOffset = entry;
    m_propName.clear();

    TComponent* component = nullptr;
    if (flags & ffInherited) {
        // This branch adds nothing to m_created, so a component from before the read survives a
        // failed one.
        component = m_root->FindComponent(name);
        if (!component)
            throw EReadError(FormatMessage("Ancestor for '%s' not found", {PrintableName(name)}));
        component->IncludeState(csLoading);
    } else {
        const TClassInfo* cls = m_root->ClassInfo().FindFieldClass(className);
        if (!cls)
            cls = GetClass(className);
        const bool standIn = !cls && m_standIn.Make && m_standIn.ReadProperty;
        if (!cls && !standIn)
            throw EClassNotFound(FormatMessage("Class %s not found", {PrintableName(className)}));
        if (cls && !cls->Factory())
            throw EReadError(
                FormatMessage("Cannot create an instance of %s", {PrintableName(className)}));
        if (cls && !name.empty()) {
            const TFieldInfo* field = m_root->ClassInfo().FindField(name);
            // A field declared as TPanel accepts a TPanel or a descendant; another class is
            // refused before an instance is made. A name without a matching field is not checked.
            if (field && !cls->InheritsFrom(field->FieldClass()))
                throw EReadError(FormatMessage(
                    "Field %s is a %s, not a %s",
                    {PrintableName(name), field->FieldClass().Name(), PrintableName(className)}));
        }
        TComponent::SetNextLoading(true);
        component = standIn ? m_standIn.Make(m_root, className) : cls->Factory()(m_root);
        TComponent::SetNextLoading(false);
        // Recorded at once, so a throw from the calls below still gets the component deleted.
        m_created.push_back(component);
        if (standIn)
            m_standIns.insert(component);
        component->IncludeState(csLoading);
        component->SetName(name);
    }
    // An inherited component may have several entries in the stream; the set keeps it to one place
    // in m_loaded, hence one Loaded call.
    if (m_inLoaded.insert(component).second)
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
    // Restored only on success. After a throw, path and offset keep naming the failing component,
    // which is what Placed reports.
    m_componentPath = savedPath;
    m_componentOffset = savedOffset;
    component->ExcludeState(csReading);
}

void TReader::PropertyError(const std::string& message) const {
    throw EReadError(message);
}

void TReader::ReadProperty(TComponent* instance) {
    // Stands in the message if reading the name itself fails.
    m_propName = "?";
    m_offset = m_in.Position();
    m_errorPlaced = false;
    try {
        m_propName = m_in.ReadShortString();
        // With a name at offset 100 that takes 8 bytes, an unknown property is reported at 100 and
        // a bad value at 108.
        size_t nameAt = m_offset;
        m_offset = m_in.Position(); // the value's, from here on
        if (m_standIns.count(instance)) {
            m_standIn.ReadProperty(instance, m_propName, *this);
            return;
        }
        auto missing = [nameAt](std::string_view name, const char* pattern) {
            throw EReadError(FormatMessage(pattern, {PrintableName(name)}), nameAt);
        };
        TInstance target = detail::InstanceOf(*instance);
        std::string_view path = m_propName;
        size_t dot;
        while ((dot = path.find('.')) != std::string_view::npos) {
            std::string_view segment = path.substr(0, dot);
            const TPropInfo* prop = target.Class->FindProperty(segment);
            if (!prop || prop->Kind() != TTypeKind::Class)
                missing(segment, "Property %s does not exist");
            target = prop->GetObject(target.Ptr);
            if (!target)
                missing(segment, "Property %s holds no object");
            path.remove_prefix(dot + 1);
        }
        std::string last(path);
        const TPropInfo* prop = target.Class->FindProperty(last);
        if (!prop) {
            // DefinePropertiesOf leads back to DefineProperty for the names the object offers;
            // m_definedName tells it which one to read. It points to a local, so it is reset here
            // and in the handler below.
            m_definedName = &last;
            m_definedFound = false;
            DefinePropertiesOf(target, *this);
            m_definedName = nullptr;
            if (m_definedFound)
                return;
            missing(last, "Property %s does not exist");
        }
        ReadPropValue(target, *prop);
    } catch (const Exception& e) {
        m_definedName = nullptr;
        size_t offset = OffsetOf(e, m_offset);
        m_errorPlaced = true;
        throw EReadError("Error reading " + m_componentPath + "." + PrintableName(m_propName) +
                             " at offset " + std::to_string(offset) + ": " + e.Message(),
                         offset);
    }
}

void TReader::DefineProperty(const std::string& name, const ReadProc& read, const WriteProc&,
                             bool) {
    if (m_definedName && !m_definedFound && read && SameText(name, *m_definedName)) {
        m_definedFound = true;
        // Cleared before read runs, so that definitions made during the callback or after it do
        // not match again.
        m_definedName = nullptr;
        read(*this);
    }
}

void TReader::ReadPropValue(TInstance target, const TPropInfo& prop) {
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
        // An extended 1e400 is finite but does not fit a double, so it is refused; infinities and
        // NaN pass through as they are.
        if (std::isfinite(value) && std::fabs(value) > DBL_MAX)
            PropertyError("Invalid property value: out of range");
        prop.SetFloat(target.Ptr, double(value));
        return;
    }
    case TTypeKind::String:
        prop.SetStr(target.Ptr, ReadString());
        return;
    case TTypeKind::Component: {
        // A named reference may point to a component further on in the stream, so it is only noted
        // here; nil can be set at once.
        TValueType t = m_in.ReadValueType();
        if (t == vaNil)
            prop.SetComponent(target.Ptr, nullptr);
        else if (t == vaIdent)
            // The path only for a reference, which may fail after the property is read.
            m_fixups.push_back({target, &prop, m_componentPath + "." + PrintableName(m_propName),
                                m_in.ReadShortString(), m_offset});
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
        // The name has been consumed by now, so skipping leaves the stream at the next property.
        if (!method && m_skipMissingMethods)
            return;
        if (!method)
            PropertyError(FormatMessage("Method %s not found in %s",
                                        {PrintableName(name), m_root->ClassName()}));
        if (method->Signature != prop.Signature)
            PropertyError(FormatMessage("Method %s does not fit the event", {PrintableName(name)}));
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
        // Element names run up to an empty string. Ordinals 0 and 3 give 1 | 8 = 9; repeats change
        // nothing, and 64 or more would shift past the 64-bit mask.
        for (std::string element; !(element = m_in.ReadShortString()).empty();) {
            auto ordinal = type.ElementType->EnumValue(element);
            if (!ordinal || *ordinal >= 64)
                PropertyError(FormatMessage("Invalid property value: %s is not a %s",
                                            {PrintableName(element), type.ElementType->Name}));
            bits |= uint64_t(1) << *ordinal;
        }
        value = int64_t(bits);
    } else if (type.Kind == TTypeKind::Enumeration) {
        if (type.IsBoolean() && (t == vaTrue || t == vaFalse)) {
            value = t == vaTrue;
        } else if (t == vaIdent) {
            std::string name = m_in.ReadShortString();
            auto ordinal = type.EnumValue(name);
            if (!ordinal)
                PropertyError(FormatMessage("Invalid property value: %s is not a %s",
                                            {PrintableName(name), type.Name}));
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
                PropertyError(FormatMessage("Invalid property value: %s is not a %s",
                                            {PrintableName(name), type.Name}));
            value = *v;
        } else {
            PropertyError("Invalid property value: an integer expected");
        }
        // Covers numbers and named constants alike: with limits 0 to 255, 256 is refused before
        // SetOrd.
        if (value < type.MinValue || value > type.MaxValue)
            PropertyError(FormatMessage("Invalid property value: %s is out of range",
                                        {std::to_string(value)}));
    }
    prop.SetOrd(target.Ptr, value);
}

int64_t TReader::ReadInteger() {
    return m_in.ReadInteger();
}

std::string TReader::ReadBinary() {
    if (m_in.ReadValueType() != vaBinary)
        PropertyError("Invalid property value: binary data expected");
    return std::string(m_in.ReadBytes(m_in.ReadUInt32()));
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

std::string TReader::ReadIdent() {
    TValueType t = m_in.ReadValueType();
    // True, False, nil and Null are stored as bare tags without text, so their words are supplied
    // here.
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
        // Fixed point with four decimals: a stored 12345 is 1.2345. The cast to signed comes first
        // so that negative amounts survive.
        return static_cast<long double>(int64_t(m_in.ReadUInt64())) / 10000;
    default:
        PropertyError("Invalid property value: a number expected");
    }
}

void TReader::ReadListBegin() {
    if (m_in.ReadValueType() != vaList)
        PropertyError("Invalid property value: a list expected");
}

// Under a root Form1, "Form1.Button1" and "Button1" find the same component, and "Form2.Button1"
// finds none. A component really named Owner is found before the keyword applies, except in the
// form ".Owner".
TComponent* TReader::FindReference(const std::string& name) const {
    std::string_view n = name;
    size_t dot = n.find('.');
    if (dot != std::string_view::npos) {
        // "Form1.Button1"; "Form1.Owner" or ".Owner" (the root's name left out) for the root.
        std::string_view first = n.substr(0, dot);
        n.remove_prefix(dot + 1);
        if (first.empty() && SameText(n, "Owner"))
            return m_root;
        if (!SameText(first, m_root->Name()))
            return nullptr;
    }
    if (SameText(n, m_root->Name()))
        return m_root;
    if (TComponent* c = m_root->FindComponent(n))
        return c;
    // "Owner" names the root in LFM-style files (AnchorSideLeft.Control = Owner).
    return SameText(n, "Owner") ? m_root : nullptr;
}

// Uses the place saved with the fixup, since the reader's own path has gone back to the root by
// now.
void TReader::FixupError(const Fixup& f, const std::string& message) {
    m_errorPlaced = true;
    throw EReadError("Error reading " + f.Path + " at offset " + std::to_string(f.Offset) + ": " +
                         message,
                     f.Offset);
}

void TReader::ResolveFixups() {
    for (const Fixup& f : m_fixups) {
        TComponent* c = FindReference(f.RefName);
        if (!c)
            FixupError(f, "no component named " + PrintableName(f.RefName));
        const TClassInfo& required = f.Prop->ComponentClass();
        // Checked before the setter runs, because SetComponent is handed a plain TComponent
        // pointer.
        if (!c->InheritsFrom(required))
            FixupError(f, PrintableName(f.RefName) + " is a " + c->ClassName() + ", not a " +
                              required.Name());
        f.Prop->SetComponent(f.Target.Ptr, c);
    }
    m_fixups.clear();
}

} // namespace kt
