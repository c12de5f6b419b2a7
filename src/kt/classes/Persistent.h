#pragma once
// Objects that can take each other's values (Assign) and carry published properties.
#include "kt/Export.h"
#include "kt/classes/Object.h"

#include <functional>
#include <string>

namespace kt {

class TReader;
class TWriter;

// What a persistent object streams beyond its published properties (design positions,
// string lists, the form's TextHeight): a name with a reader and a writer.
class KT_API TFiler {
public:
    using ReadProc = std::function<void(TReader&)>;
    using WriteProc = std::function<void(TWriter&)>;
    virtual ~TFiler() = default;
    // hasData: whether the writer should write the property now.
    virtual void DefineProperty(const std::string& name, const ReadProc& read,
                                const WriteProc& write, bool hasData) = 0;
};

class KT_API TPersistent : public TObject {
    KT_CLASS(TPersistent, TObject)
public:
    // Takes the values of `source`. The base asks the source to AssignTo this object; a source
    // that cannot be taken (or none) raises EConvertError "Cannot assign a %s to a %s".
    virtual void Assign(const TPersistent* source);

    // The object that owns this one, for names such as "Panel1.Labels"; none by default.
    virtual TPersistent* GetOwner() const { return nullptr; }

    // Adds the properties that this object streams itself (see TFiler).
    virtual void DefineProperties(TFiler& filer);

protected:
    // Gives this object's values to `dest`; the base refuses with AssignError.
    virtual void AssignTo(TPersistent* dest) const;
    // Raises EConvertError naming the source's class ("nil" for none) and this class.
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

// Asks the object what it streams itself: its DefineProperties when it is a TPersistent,
// otherwise its class's (see TClassInfo::DefineProperties), if any.
KT_API void DefinePropertiesOf(TInstance target, TFiler& filer);

} // namespace kt
