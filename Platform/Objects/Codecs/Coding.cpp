/*
 * Supplies the tools that the codecs share: a nesting counter, a bounded byte reader, big-endian
 * conversions and the fault for a value that cannot be stored. The reader's constructor and
 * `takeUnsigned` both go through `take`, so one length check covers every advance. Failures are
 * thrown as `CodingFault`.
 */
#include "Platform/Objects/Codecs/Coding.h"

#include "Platform/Objects/Format.h"

#include <QtEndian>

namespace kestrune {

NestingLevel::NestingLevel(int& depth, int maximum) : m_depth(depth)
{
    // Throwing before the increment leaves the count right, since the destructor does not run for
    // an object whose constructor failed.
    if (m_depth >= maximum)
        throw CodingFault { "The values are nested too deeply, or contain themselves." };
    ++m_depth;
}

ByteReader::ByteReader(QByteArrayView bytes, quint64 position) : m_rest(bytes)
{
    take(position);
}

QByteArrayView ByteReader::take(quint64 count, quint64 itemSize)
{
    // Dividing avoids the overflow that `count * itemSize` could have: with 10 bytes left and
    // items of 4, a count of 3 exceeds 10 / 4 = 2 and is refused.
    if (count > remaining() / itemSize)
        throw CodingFault { "The data ends too early." };
    const QByteArrayView taken = m_rest.first(static_cast<qsizetype>(count * itemSize));
    m_rest = m_rest.sliced(taken.size());
    return taken;
}

quint64 ByteReader::takeUnsigned(quint64 size)
{
    quint64 number = 0;
    // The cast to `quint8` keeps a byte above 0x7F from being sign-extended over the higher bits.
    // The bytes 01 02 give 1 << 8 | 2 = 258.
    for (const char byte : take(size))
        number = number << 8 | static_cast<quint8>(byte);
    return number;
}

void appendUnsigned(QByteArray& bytes, quint64 number, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(static_cast<char>(number >> shift));
}

QByteArray toUtf16Bytes(const QString& text)
{
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    qToBigEndian<quint16>(text.constData(), text.size(), bytes.data());
    return bytes;
}

QString fromUtf16Bytes(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromBigEndian<quint16>(bytes.data(), text.size(), text.data());
    return text;
}

CodingFault unwritable(const Value& value)
{
    const QString kind = value.isObject() ? value.as<Object>()->className()
        : value.isUrl()                   ? "URL"
        : value.isDate()                  ? "invalid date"
                                          : "null";
    return { formatString("A value of the kind “%@” cannot be stored.", kind) };
}

} // namespace kestrune
