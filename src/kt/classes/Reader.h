#pragma once
// Reads a binary form stream into a root component that the caller made: each child is made
// with the root as owner and the enclosing component as parent, in the loading state; its
// properties are written through their writers in stream order; events are connected as they
// are read; component references are resolved at the end; then Loaded runs on the root and on
// each component in reading order. An error of the stream raises EReadError (EClassNotFound
// for a class that no registry knows), "Error reading Form1.Panel1.Caption at offset N: ...":
// the component path, the property and the offset in the bytes given; it frees what this read
// made. An error of Loaded passes unchanged.
#include "kt/Export.h"
#include "kt/classes/Component.h"
#include "kt/classes/ValueReader.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kt {

class KT_API TReader : public TFiler {
public:
    // `data`: a bare "TPF0" stream or a form file with its resource header.
    explicit TReader(std::string_view data);

    void ReadRootComponent(TComponent* root);

    // For programs that read forms without their code: an event naming a method that the root
    // does not have keeps its value instead of failing the read.
    void SetSkipMissingMethods(bool value) { m_skipMissingMethods = value; }

    // For programs that show forms without all their classes: a component of a class that no
    // registry knows is made by `Make` (owned by the root) instead of failing the read, and
    // each of its properties is handed to `ReadProperty`, which must read or skip the value.
    struct TStandIn {
        std::function<TComponent*(TComponent* root, const std::string& className)> Make;
        std::function<void(TComponent* component, const std::string& property, TReader&)>
            ReadProperty;
    };
    void SetStandIn(TStandIn standIn) { m_standIn = std::move(standIn); }

    // The root being read and the component whose children are being read.
    TComponent* Root() const { return m_root; }
    TComponent* Parent() const { return m_parent; }

    // Reads `instance`'s properties and children; TComponent::ReadState calls it.
    void ReadData(TComponent* instance);

    // For the readers of defined properties.
    TValueType NextValue() const { return m_in.PeekValueType(); }
    int64_t ReadInteger();
    bool ReadBoolean();
    std::string ReadBinary();
    std::string ReadString();
    std::string ReadIdent();
    long double ReadFloat();
    void ReadListBegin();
    bool EndOfList() { return m_in.EndOfList(); }
    void ReadListEnd() { m_in.ReadListEnd(); }
    void SkipValue() { m_in.SkipPayload(m_in.ReadValueType()); }

    void DefineProperty(const std::string& name, const ReadProc& read, const WriteProc& write,
                        bool hasData) override;

private:
    struct Fixup {
        TInstance Target;
        const TPropInfo* Prop;
        std::string Path;    // "Form1.Component.Property" for messages
        std::string RefName; // as written in the stream
        size_t Offset;       // of the value
    };

    void ReadComponent(TComponent* parent, int depth);
    void ReadProperty(TComponent* instance);
    void ReadPropValue(TInstance target, const TPropInfo& prop);
    void ReadOrdinal(TInstance target, const TPropInfo& prop);
    TComponent* FindReference(const std::string& name) const;
    void ResolveFixups();
    [[noreturn]] void FixupError(const Fixup& f, const std::string& message);
    [[noreturn]] void PropertyError(const std::string& message) const;
    // The message of a failure that the reading of a component or property did not place.
    std::string Placed(const Exception& e) const;

    std::string_view m_data;
    TValueReader m_in;
    TComponent* m_root = nullptr;
    TComponent* m_parent = nullptr;
    // Components made by this read, in reading order (the root not among them).
    std::vector<TComponent*> m_created;
    std::vector<TComponent*> m_loaded;
    std::unordered_set<const TComponent*> m_inLoaded; // those of m_loaded
    std::vector<Fixup> m_fixups;
    // For messages: the component path (printable), where its entry starts, the property
    // being read and the offset that a failure of its value points to; whether the message of
    // the failure on its way already says all that.
    std::string m_componentPath;
    size_t m_componentOffset = 0;
    std::string m_propName;
    size_t m_offset = 0;
    bool m_errorPlaced = false;
    // Defined-property lookup in progress.
    const std::string* m_definedName = nullptr;
    bool m_definedFound = false;
    int m_depth = 0;
    bool m_skipMissingMethods = false;
    TStandIn m_standIn;
    std::unordered_set<TComponent*> m_standIns; // made by m_standIn.Make
};

// Reads a form stream (bare or with its resource header) into `root`.
KT_API void ReadComponentFromStream(std::string_view data, TComponent* root);

} // namespace kt
