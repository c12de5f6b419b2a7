#pragma once
// The exception classes of the component model and of form streams.
#include "kt/Export.h"
#include "kt/sysutils/SysUtils.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kt {

// Fills each "%s" or "%d" of `pattern` with the next argument, in order ("%%" is a percent).
KT_API std::string FormatMessage(std::string_view pattern,
                                 std::initializer_list<std::string_view> args);

// Index outside a list's items.
class KT_API EListError : public Exception {
public:
    using Exception::Exception;
};

// Names, owners and references of components.
class KT_API EComponentError : public Exception {
public:
    using Exception::Exception;
};

// An operation that the object's current state does not allow.
class KT_API EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A published property that does not exist or cannot take the value.
class KT_API EPropertyError : public Exception {
public:
    using Exception::Exception;
};

class KT_API EStreamError : public Exception {
public:
    using Exception::Exception;
};

class KT_API EFilerError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A form stream that cannot be read; the message names the component and property.
class KT_API EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

class KT_API EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

// A class name that no registry knows ("Class %s not found"). A reading error, so that one
// handler catches everything a malformed stream can cause.
class KT_API EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

// A text form that cannot be parsed ("%s on line %d").
class KT_API EParserError : public Exception {
public:
    using Exception::Exception;
};

} // namespace kt
