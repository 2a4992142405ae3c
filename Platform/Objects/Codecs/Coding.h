#pragma once

#include "Platform/Objects/Error.h"

// What the codecs share. They are recursive, so a fault unwinds them as an exception that never leaves this folder's
// callers, PropertyList and Archive.

namespace kestrune {

struct CodingFault {
    /// A sentence, which becomes the error's failure reason.
    QString reason;
};

/// Counts one level of nesting for as long as it lives.
class NestingLevel {
public:
    NestingLevel(int& depth, int maximum);
    NestingLevel(const NestingLevel&) = delete;
    ~NestingLevel() { --m_depth; }

private:
    int& m_depth;
};

/// Reads bytes in order, and never past the end.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes, quint64 position = 0);

    quint64 remaining() const { return m_rest.size(); }
    QByteArrayView take(quint64 count, quint64 itemSize = 1);
    /// Big-endian, of up to eight bytes.
    quint64 takeUnsigned(quint64 size);

private:
    QByteArrayView m_rest;
};

/// Big-endian.
void appendUnsigned(QByteArray& bytes, quint64 number, int size);

/// UTF-16 code units as they are, big-endian, so that even an ill-formed string survives.
QByteArray toUtf16Bytes(const QString& text);
QString fromUtf16Bytes(QByteArrayView bytes);

/// The fault for a value that a format has no place for.
CodingFault unwritable(const Value& value);

/// Runs a decoder or an encoder and turns its fault into an error.
template <class Work> auto codeOrReport(PlatformError code, Error* error, Work work) -> std::optional<decltype(work())>
{
    try {
        return work();
    } catch (const CodingFault& fault) {
        const char* description
            = code == UnreadableData ? "The data is not in the correct format." : "The data could not be written.";
        reportError(error, Error(PlatformErrorDomain, code, description, fault.reason));
        return std::nullopt;
    }
}

} // namespace kestrune
