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

// Bytes from a stream or a file as a message may show them: UTF-8 text stays, while control
// characters (C0, DEL, C1, bidirectional overrides), surrogates, bytes that are no UTF-8 and
// the backslash itself become \xHH (the backslash \\). A message then holds no NUL to stop
// at and nothing that a terminal would act on.
KT_API std::string PrintableText(std::string_view bytes);
// A name from a stream in a message: PrintableText of its first 64 bytes, with "..." after
// them when it is longer (a damaged stream reads any bytes as a name).
KT_API std::string PrintableName(std::string_view name);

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
    EReadError(const std::string& message, size_t offset)
        : EFilerError(message), m_offset(offset) {}

    // Where in the bytes read the failure was found; npos when the bytes are not at fault.
    size_t Offset() const { return m_offset; }

private:
    size_t m_offset = std::string::npos;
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
