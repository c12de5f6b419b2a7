/*
 * Gives persistent objects a default assignment by double dispatch: Assign turns to the source's
 * AssignTo, and an EConvertError follows when neither class overrides its half.
 */
#include "kt/classes/Persistent.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"

namespace kt {

const TClassInfo& TObject::StaticClass() {
    static const TClassInfo info("TObject", nullptr);
    return info;
}

const TClassInfo& TPersistent::StaticClass() {
    static const auto info = TClassBuilder<TPersistent>("TPersistent").Build();
    return *info;
}

void TPersistent::Assign(const TPersistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

// Called on dest, so the message names this object as the source and dest's class as the target.
void TPersistent::AssignTo(TPersistent* dest) const {
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const {
    std::string sourceName = source ? source->ClassName() : "nil";
    throw EConvertError(FormatMessage("Cannot assign a %s to a %s", {sourceName, ClassName()}));
}

void TPersistent::DefineProperties(TFiler&) {}

void DefinePropertiesOf(TInstance target, TFiler& filer) {
    // The casts step from void* through TObject*, so for a TPersistent class target.Ptr must hold
    // the object's TObject address.
    if (target.Class->InheritsFrom(TPersistent::StaticClass()))
        static_cast<TPersistent*>(static_cast<TObject*>(target.Ptr))->DefineProperties(filer);
    else if (const TDefinePropertiesFn& define = target.Class->DefineProperties())
        define(target.Ptr, filer);
}

} // namespace kt
