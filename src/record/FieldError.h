#pragma once

#include <stdexcept>

// Raised by field access to the operation that called it; that operation
// turns it into its own message.
class FieldError : public std::runtime_error
{
public:
    enum class Kind {
        Overflow,   // the value does not fit the field or the 16-bit range
        OutOfRange, // the field's last byte lies beyond the end of the record
    };

    explicit FieldError(Kind kind)
        : std::runtime_error(kind == Kind::Overflow ? "overflow" : "out of range"), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
