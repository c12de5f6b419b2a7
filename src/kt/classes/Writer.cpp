/*
 * Walks a component tree depth first and turns it into a form stream. For each component,
 * WriteComponent writes class name and name, then WriteProperties goes through the published
 * properties and lets the object define further ones, and the children follow by recursion. The
 * root is set once at the start and decides how references and event methods can be named. Output
 * goes through one TValueWriter, so the order of calls is the order of the stream.
 */
#include "kt/classes/Writer.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/PropAccess.h"

namespace kt {

std::string WriteComponentToStream(TComponent* root) {
    TWriter writer;
    writer.WriteRootComponent(root);
    return writer.Take();
}

void TWriter::WriteRootComponent(TComponent* root) {
    // Set before anything is written, as the child lists, component references and methods below
    // all depend on it.
    m_root = root;
    m_out.WriteSignature();
    WriteComponent(root, 0);
}

void TWriter::WriteComponent(TComponent* component, int depth) {
    // What no reader would take back is not written.
    if (depth > kMaxNesting)
        throw EWriteError("Components nested too deeply to be written: " + component->Name());
    // The destructor clears the state even when a write throws. A parent keeps csWriting while its
    // children are written, because they are written inside its scope.
    struct Writing {
        TComponent* c;
        explicit Writing(TComponent* c) : c(c) { c->IncludeState(csWriting); }
        ~Writing() { c->ExcludeState(csWriting); }
    };
    Writing writing(component);
    m_out.WriteShortString(component->ClassName());
    m_out.WriteShortString(component->Name());
    WriteProperties(InstanceOf(*component), "");
    // Ends the property list; the second zero below ends the child list. Both are written even
    // when the lists are empty, so a bare component ends in two zero bytes.
    m_out.WriteListEnd();
    component->GetChildren([this, depth](TComponent* child) { WriteComponent(child, depth + 1); },
                           m_root);
    m_out.WriteListEnd();
}

void TWriter::WriteProperties(TInstance target, const std::string& prefix) {
    for (const TPropInfo* prop : target.Class->Properties()) {
        // A nested object gets no entry of its own: its properties are written with a longer
        // prefix, such as "Font." and then "Font.Size", and each is tested for storing by itself.
        // A null object writes nothing.
        if (prop->Kind() == TTypeKind::Class) {
            if (prop->NeverStored || (prop->Stored && !prop->Stored(target.Ptr)))
                continue;
            if (TInstance nested = prop->GetObject(target.Ptr))
                WriteProperties(nested, prefix + prop->Name + ".");
        } else if (IsPropStored(target, *prop)) {
            WriteProperty(target, *prop, prefix + prop->Name);
        }
    }
    // DefineProperty has no parameter for the path, so the prefix reaches it through this member;
    // the caller's value is put back afterwards.
    std::string saved = m_prefix;
    m_prefix = prefix;
    DefinePropertiesOf(target, *this);
    m_prefix = saved;
}

void TWriter::DefineProperty(const std::string& name, const ReadProc&, const WriteProc& write,
                             bool hasData) {
    if (!hasData || !write)
        return;
    m_out.WriteShortString(m_prefix + name);
    // `write` must append one complete value, as the name before it is already in the stream.
    write(*this);
}

// The path is written only once it is certain that a value follows; a name without a value would
// throw a reader off.
void TWriter::WriteProperty(TInstance target, const TPropInfo& prop, const std::string& path) {
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
        m_out.WriteShortString(path);
        WriteOrdinal(*prop.Type, prop.GetOrd(target.Ptr));
        return;
    case TTypeKind::Float:
        m_out.WriteShortString(path);
        WriteFloat(prop.GetFloat(target.Ptr));
        return;
    case TTypeKind::String:
        m_out.WriteShortString(path);
        m_out.WriteString(prop.GetStr(target.Ptr));
        return;
    case TTypeKind::Component: {
        TComponent* c = prop.GetComponent(target.Ptr);
        std::string name;
        // The root and what it owns go by plain name; a component of another owner needs both
        // names, as in "Owner1.Item1".
        if (c == m_root || c->Owner() == m_root)
            name = c->Name();
        else if (c->Owner() && !c->Owner()->Name().empty() && !c->Name().empty())
            name = c->Owner()->Name() + "." + c->Name();
        if (name.empty())
            return; // a component that no stream can name
        m_out.WriteShortString(path);
        m_out.WriteIdent(name);
        return;
    }
    case TTypeKind::Method: {
        TGenericMethod m = prop.GetMethod(target.Ptr);
        // A method of any other object is not looked up, since the stream holds only a name to be
        // found in the root's class.
        const TMethodInfo* method =
            m.Data == m_root ? m_root->ClassInfo().FindMethodByCode(m.Code) : nullptr;
        if (!method)
            return; // only the root's published methods can be named
        m_out.WriteShortString(path);
        m_out.WriteIdent(method->Name);
        return;
    }
    case TTypeKind::Class:
        return;
    }
}

void TWriter::WriteOrdinal(const TTypeInfo& type, int64_t value) {
    // Comes before the enumeration branch, which would match Boolean too and write the name
    // instead of vaTrue or vaFalse.
    if (type.IsBoolean()) {
        m_out.WriteBoolean(value != 0);
    } else if (type.Kind == TTypeKind::Enumeration && value >= 0 &&
               size_t(value) < type.EnumNames.size()) {
        m_out.WriteIdent(type.EnumNames[size_t(value)]);
    } else if (type.Kind == TTypeKind::Set) {
        m_out.WriteValueType(vaSet);
        const auto& names = type.ElementType->EnumNames;
        // A value has 64 bits, so names beyond that have none, and a longer shift would be
        // undefined. With names A, B and C, the value 5 writes A and C.
        for (size_t i = 0; i < names.size() && i < 64; ++i) {
            if (uint64_t(value) >> i & 1)
                m_out.WriteShortString(names[i]);
        }
        m_out.WriteShortString("");
    } else {
        // Integers come here, and so do enumeration values outside their names, which are written
        // as numbers if no name is found.
        std::optional<std::string> name = type.IntToIdent ? type.IntToIdent(value) : std::nullopt;
        if (name)
            m_out.WriteIdent(*name);
        else
            m_out.WriteInteger(value);
    }
}

void TWriter::WriteFloat(long double v) {
    m_out.WriteExtended(LongDoubleToExtended(v));
}

} // namespace kt
