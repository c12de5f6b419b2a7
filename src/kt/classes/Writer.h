#pragma once
// Writes a component to a binary form stream: the properties that differ from their stream
// defaults, in declaration order, nested objects as dotted paths, then the component's own
// defined properties, then its children (GetChildren) in creation order.
#include "kt/Export.h"
#include "kt/classes/Component.h"
#include "kt/classes/ValueWriter.h"

#include <string>

namespace kt {

class KT_API TWriter : public TFiler {
public:
    // Writes "TPF0" and `root` with everything inside it.
    void WriteRootComponent(TComponent* root);
    // The bare stream written so far.
    std::string Take() { return m_out.Take(); }

    TComponent* Root() const { return m_root; }

    // For the writers of defined properties.
    void WriteInteger(int64_t v) { m_out.WriteInteger(v); }
    void WriteBoolean(bool v) { m_out.WriteBoolean(v); }
    void WriteString(std::string_view s) { m_out.WriteString(s); }
    void WriteIdent(std::string_view s) { m_out.WriteIdent(s); }
    void WriteBinary(std::string_view bytes) { m_out.WriteBinary(bytes); }
    void WriteFloat(long double v);
    void WriteListBegin() { m_out.WriteValueType(vaList); }
    void WriteListEnd() { m_out.WriteListEnd(); }

    void DefineProperty(const std::string& name, const ReadProc& read, const WriteProc& write,
                        bool hasData) override;

private:
    void WriteComponent(TComponent* component, int depth);
    void WriteProperties(TInstance target, const std::string& prefix);
    void WriteProperty(TInstance target, const TPropInfo& prop, const std::string& path);
    void WriteOrdinal(const TTypeInfo& type, int64_t value);

    TValueWriter m_out;
    TComponent* m_root = nullptr;
    std::string m_prefix;
};

// The bare "TPF0" stream of `root`.
KT_API std::string WriteComponentToStream(TComponent* root);

} // namespace kt
