#pragma once

#include "record/FieldError.h"
#include "record/ProtoBuffer.h"

#include <QStringView>

// Big-endian record fields, named by the hex offset of their last byte and a
// width of 1, 2 or 4 bytes. Every value passes through a 16-bit signed integer.
// These are the only functions that read or write record fields.

// Reads a hex offset text such as "2f", "2F" or "b"; -1 when it is not hex.
int parseOffsetText(QStringView offsetText);

// Positions below 3 and reads past the end give 0. A 4-byte field whose value
// does not fit 16 bits raises FieldError::Overflow.
qint16 GetField(const ProtoBuffer &buffer, int lastByte, int width);
qint16 GetField(const ProtoBuffer &buffer, QStringView offsetText, int width);

// Positions below 3 are ignored. Raises FieldError::Overflow for a 1-byte value
// outside 0..255 and FieldError::OutOfRange for a last byte at or past the end;
// in both cases no byte changes.
//
// A negative value in a 4-byte field is stored as the game reads it, with
// FF FF in the high bytes, unless the field already holds 00 00 followed by
// the same two low bytes: then it is left as it was.
void SetField(ProtoBuffer &buffer, int lastByte, int width, qint16 value);
void SetField(ProtoBuffer &buffer, QStringView offsetText, int width, qint16 value);
