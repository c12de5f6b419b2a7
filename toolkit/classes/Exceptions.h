#pragma once
// The exception classes of the component model and of form streams.
#include "sysutils/SysUtils.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kt {

// Fills each "%s" or "%d" of `pattern` with the next argument, in order ("%%" is a percent).
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

// Index outside a list's items.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// Names, owners and references of components.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

// An operation that the object's current state does not allow.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A published property that does not exist or cannot take the value.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFilerError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A form stream that cannot be read; the message names the component and property.
class EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

class EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

// A class name that no registry knows ("Class %s not found"). A reading error, so that one
// handler catches everything a malformed stream can cause.
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

// A text form that cannot be parsed ("%s on line %d").
class EParserError : public Exception {
public:
    using Exception::Exception;
};

} // namespace kt
