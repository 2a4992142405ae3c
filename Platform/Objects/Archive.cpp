/*
 * Turns a tree of values into bytes and back. The writer and the reader walk the tree recursively
 * through switches that mirror each other, so a change to the layout of one kind must be made in
 * both. Objects are written as a name and a state, and a registry of decoders, shared behind a
 * mutex, brings them back by that name. Trouble is thrown as a fault, and the public functions run
 * both directions through codeOrReport.
 */
#include "Platform/Objects/Archive.h"

#include "Platform/Objects/Codecs/Coding.h"
#include "Platform/Objects/Format.h"

#include <bit>
#include <mutex>

// The signature is followed by one value: a byte for its `Value::Kind`, then its content. Numbers and lengths are
// big-endian. Nothing is shared, so decoding takes time and memory in proportion to the size of the data.

namespace kestrune::Archive {
namespace {

constexpr QByteArrayView signature = "ktarchive1";
constexpr int lengthSize = 4;

struct Decoders {
    std::mutex mutex;
    QHash<QString, Decoder> byName;
};

Decoders& decoders()
{
    // Made at first use and never destroyed, so types can be registered during static
    // initialisation and looked up until the process ends, whatever the order.
    static auto& decoders = *new Decoders;
    return decoders;
}

Decoder decoderNamed(const QString& name)
{
    // The lock covers only the lookup. A decoder runs without it, and may itself decode or
    // register. An unknown name gives an empty decoder.
    const std::lock_guard lock(decoders().mutex);
    return decoders().byName.value(name);
}

class Writer {
public:
    QByteArray writeRoot(const Value& root)
    {
        m_bytes = signature.toByteArray();
        writeValue(root);
        // The signature is counted in, as it is by the reader, so what passes here also passes the
        // reader's limit.
        if (m_bytes.size() > maximumSize)
            throw CodingFault { "There is too much data." };
        return m_bytes;
    }

private:
    void writeBytes(const QByteArray& bytes)
    {
        // The length counts bytes, not characters. Three bytes of data are written as 00 00 00 03
        // and then the three.
        appendUnsigned(m_bytes, bytes.size(), lengthSize);
        m_bytes.append(bytes);
    }

    void writeString(const QString& text) { writeBytes(toUtf16Bytes(text)); }

    void writeValue(const Value& value)
    {
        // The number of the kind is part of the format, so renumbering `Value::Kind` would change
        // the meaning of existing archives.
        m_bytes.append(static_cast<char>(value.kind()));
        switch (value.kind()) {
        case Value::Kind::Nil:
        case Value::Kind::Null:
            return;
        case Value::Kind::Bool:
            return appendUnsigned(m_bytes, value.toBool(), 1);
        case Value::Kind::Integer:
            // A negative number goes out as its two's complement, -1 as eight bytes of FF, and the
            // reader casts it back.
            return appendUnsigned(m_bytes, value.toInteger(), 8);
        case Value::Kind::Real:
            // The bits themselves are stored, so no digits are lost to rounding.
            return appendUnsigned(m_bytes, std::bit_cast<quint64>(value.toReal()), 8);
        case Value::Kind::String:
            return writeString(value.toString());
        case Value::Kind::Data:
            return writeBytes(value.toData());
        case Value::Kind::Date:
            if (!value.toDate().isValid())
                throw unwritable(value);
            // Only the moment is kept, in milliseconds. Its time zone is not, and the reader
            // answers in UTC.
            return appendUnsigned(m_bytes, value.toDate().toMSecsSinceEpoch(), 8);
        case Value::Kind::Url:
            return writeBytes(value.toUrl().toEncoded());
        case Value::Kind::Array:
            return writeArray(value.toList());
        case Value::Kind::Dictionary:
            return writeDictionary(value.toDictionary().copy());
        case Value::Kind::Object:
            return writeObject(value.as<Object>());
        }
    }

    void writeArray(const QList<Value>& items)
    {
        const NestingLevel level(m_depth, maximumDepth);
        // An array that holds just `true` has the count 00 00 00 01, then the byte for the kind
        // Bool, then 01.
        appendUnsigned(m_bytes, items.size(), lengthSize);
        for (const Value& item : items)
            writeValue(item);
    }

    void writeDictionary(const Dictionary& dictionary)
    {
        const NestingLevel level(m_depth, maximumDepth);
        appendUnsigned(m_bytes, dictionary.size(), lengthSize);
        for (const auto& [key, value] : dictionary) {
            // A key is always a string, so it has no byte for its kind in front.
            writeString(key);
            writeValue(value);
        }
    }

    void writeObject(const std::shared_ptr<Object>& object)
    {
        const NestingLevel level(m_depth, maximumDepth);
        const QString name = object->archiveName();
        // An object that no decoder could bring back is refused already when writing, without
        // being asked for its state. A nil state is refused as well.
        const Value state = decoderNamed(name) ? object->archivedState() : Value();
        if (state.isNil())
            throw unwritable(object);
        writeString(name);
        writeValue(state);
    }

    QByteArray m_bytes;
    int m_depth = 0;
};

class Reader {
public:
    /// Without a list of welcome types, every registered one is.
    Reader(QByteArrayView data, const QStringList* welcomeTypes) : m_bytes(data), m_welcomeTypes(welcomeTypes) { }

    Value readRoot()
    {
        if (m_bytes.remaining() > maximumSize || m_bytes.take(signature.size()) != signature)
            throw CodingFault { "The data is not an archive." };
        Value root = readValue();
        // An archive is exactly one value, so leftover bytes make all of it invalid.
        if (m_bytes.remaining() > 0)
            throw CodingFault { "There is data after the end of the archive." };
        return root;
    }

private:
    // This is a view into the caller's data, which must outlive the reader. Content that is handed
    // out as data is copied first.
    QByteArrayView readBytes() { return m_bytes.take(m_bytes.takeUnsigned(lengthSize)); }
    QString readString() { return fromUtf16Bytes(readBytes()); }
    qint64 readInteger() { return static_cast<qint64>(m_bytes.takeUnsigned(8)); }

    Value readValue()
    {
        // A byte that matches no case drops out of the switch and reaches the throw at the end.
        switch (static_cast<Value::Kind>(m_bytes.takeUnsigned(1))) {
        case Value::Kind::Nil:
            return {};
        case Value::Kind::Null:
            return Value::null();
        case Value::Kind::Bool:
            return m_bytes.takeUnsigned(1) != 0;
        case Value::Kind::Integer:
            return readInteger();
        case Value::Kind::Real:
            return std::bit_cast<double>(readInteger());
        case Value::Kind::String:
            return readString();
        case Value::Kind::Data:
            return readBytes().toByteArray();
        case Value::Kind::Date:
            return QDateTime::fromMSecsSinceEpoch(readInteger(), Qt::UTC);
        case Value::Kind::Url:
            return QUrl::fromEncoded(readBytes().toByteArray());
        case Value::Kind::Array:
            return readArray();
        case Value::Kind::Dictionary:
            return readDictionary();
        case Value::Kind::Object:
            return readObject();
        }
        throw CodingFault { "A value is of an unknown kind." };
    }

    Value readArray()
    {
        const NestingLevel level(m_depth, maximumDepth);
        Array array;
        // Nothing is reserved for the count, which may be far larger than the data. The array
        // grows only by items that have been read.
        for (quint64 count = m_bytes.takeUnsigned(lengthSize); count > 0; --count)
            array.append(readValue());
        return array;
    }

    Value readDictionary()
    {
        const NestingLevel level(m_depth, maximumDepth);
        Dictionary dictionary;
        for (quint64 count = m_bytes.takeUnsigned(lengthSize); count > 0; --count) {
            // The key is read in a statement of its own, because the order in which the arguments
            // of one call are evaluated is not fixed, and the key comes first in the data.
            const QString key = readString();
            dictionary.set(key, readValue());
        }
        return dictionary;
    }

    Value readObject()
    {
        const NestingLevel level(m_depth, maximumDepth);
        const QString name = readString();
        // A name that is not on the list gets no decoder, even when it is registered, and its
        // state is not read. The same list applies to objects nested within others.
        const Decoder decoder = !m_welcomeTypes || m_welcomeTypes->contains(name) ? decoderNamed(name) : nullptr;
        // The state is read to its end before the decoder gets it, so nested objects are decoded
        // before the one that holds them. A decoder refuses a state by answering nil.
        Value object = decoder ? decoder(readValue()) : Value();
        if (object.isNil())
            throw CodingFault { formatString("An object of the kind “%@” cannot be read.", name) };
        return object;
    }

    ByteReader m_bytes;
    const QStringList* m_welcomeTypes;
    int m_depth = 0;
};

} // namespace

std::optional<QByteArray> encode(const Value& root, Error* error)
{
    return codeOrReport(UnwritableValue, error, [&] { return Writer().writeRoot(root); });
}

std::optional<Value> decode(const QByteArray& data, Error* error)
{
    return codeOrReport(UnreadableData, error, [&] { return Reader(data, nullptr).readRoot(); });
}

std::optional<Value> decodeOnly(const QStringList& typeNames, const QByteArray& data, Error* error)
{
    return codeOrReport(UnreadableData, error, [&] { return Reader(data, &typeNames).readRoot(); });
}

bool registerType(const char* name, Decoder decoder)
{
    const std::lock_guard lock(decoders().mutex);
    // The first decoder for a name stays; a second is turned away and changes nothing.
    if (decoders().byName.contains(name))
        return false;
    decoders().byName.insert(name, decoder);
    return true;
}

} // namespace kestrune::Archive
