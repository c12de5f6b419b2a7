#pragma once
// The root of the class tree: a virtual destructor and the class description, from which
// ClassName and InheritsFrom come.
#include "kt/Export.h"
#include "kt/classes/ClassInfo.h"

#include <string>

namespace kt {

// Declares the class description of `Self`, derived from `Base`. Put it first in the class
// body; the .cpp file defines Self::StaticClass() with a TClassBuilder.
#define KT_CLASS(Self, Base)                                                                       \
public:                                                                                            \
    using Inherited = Base;                                                                        \
    static const ::kt::TClassInfo& StaticClass();                                                  \
    const ::kt::TClassInfo& ClassInfo() const override {                                           \
        return StaticClass();                                                                      \
    }

class KT_API TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClass();
    virtual const TClassInfo& ClassInfo() const { return StaticClass(); }

    const std::string& ClassName() const { return ClassInfo().Name(); }
    bool InheritsFrom(const TClassInfo& info) const { return ClassInfo().InheritsFrom(info); }
    template <class T> bool Is() const { return InheritsFrom(T::StaticClass()); }
};

} // namespace kt
