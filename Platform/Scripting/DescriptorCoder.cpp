/*
 * Turns descriptors into bytes and back, for `data`, `fromData` and archives. Writing walks the
 * tree and puts a type and a length before each nested item. Reading uses that length to give the
 * item a reader over its own bytes alone, and refuses a value that leaves bytes over. A problem
 * found at any depth is thrown as `Malformed` and ends in `fromData`, which answers with nothing.
 * The write and read functions must keep the same order of parts.
 */
#include "Platform/Objects/Archive.h"
#include "Platform/Scripting/DescriptorContent.h"

#include <QtEndian>

#include <bit>

namespace kestrune {

namespace {

constexpr char TypeKey[] = "descriptorType";
constexpr char DataKey[] = "data";

template <class T> void writeNumber(QByteArray& out, T number)
{
    // The width is that of T, so callers name it when the argument's own type is not the one
    // wanted: a bool goes out as `quint8`, one byte.
    const T bytes = qToBigEndian(number);
    out.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
}

/// Writes what the function writes, after its length.
void writeBlock(QByteArray& out, const std::function<void()>& write)
{
    // An offset rather than a pointer, since the writing may make the array grow and move.
    const qsizetype start = out.size();
    writeNumber<quint32>(out, 0);
    write();
    // Four zero bytes held the place until the length was known. For a text of three letters begun
    // at 0, the size is now 10, and 10 - 0 - 4 gives 6.
    qToBigEndian(static_cast<quint32>(out.size() - start - sizeof(quint32)), out.data() + start);
}

void writeText(QByteArray& out, const QString& text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size() * 2);
    qToBigEndian<quint16>(text.utf16(), text.size(), out.data() + start);
}

struct Malformed { };

/// Takes values off the front of some bytes, and throws `Malformed` when they run out.
class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader and the blocks taken from it.
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) { }

    bool atEnd() const { return m_bytes.isEmpty(); }
    template <class T> T number() { return qFromBigEndian<T>(take(sizeof(T)).data()); }
    FourCharCode code() { return FourCharCode(number<quint32>()); }
    Reader block() { return Reader(take(number<quint32>())); }
    QByteArray rest() { return take(m_bytes.size()).toByteArray(); }

    QString text()
    {
        QString text(m_bytes.size() / 2, Qt::Uninitialized);
        qFromBigEndian<quint16>(take(text.size() * 2).data(), text.size(), text.data());
        return text;
    }

private:
    QByteArrayView take(qsizetype size)
    {
        if (size > m_bytes.size())
            throw Malformed();
        // With 10 bytes left and 4 wanted, the view becomes the last 6, and the first 4 of the old
        // view are returned.
        return std::exchange(m_bytes, m_bytes.sliced(size)).first(size);
    }

    QByteArrayView m_bytes;
};

} // namespace

/// The byte form. Numbers and UTF-16 text are big-endian; plain text is UTF-8. A list is its items, each as a type, a
/// length and its bytes; a field is a keyword, a name after its length, and such an item.
class DescriptorCoder {
public:
    static void write(QByteArray& out, const Descriptor& descriptor)
    {
        // Plain text and text share a payload type, so the visitor below would write this one as
        // UTF-16. A null descriptor has no content to visit and writes nothing.
        if (descriptor.type() == DescriptorType::PlainText)
            out += descriptor.payload<QString>()->toUtf8();
        else if (!descriptor.isNull())
            std::visit([&](const auto& payload) { writePayload(out, payload); }, descriptor.m_content->payload);
    }

    static Descriptor read(FourCharCode type, Reader reader, int depth)
    {
        // Tested before going down, so the nesting in the bytes cannot drive the recursion
        // further. The root is at 0: an item at 200 is read, one at 201 is refused.
        if (depth > Descriptor::maximumDepth)
            throw Malformed();
        Descriptor descriptor = readPayload(type, reader, depth);
        // A value must use up its bytes: an integer given 9 takes 8, and the one left over makes
        // it malformed.
        if (!reader.atEnd())
            throw Malformed();
        return descriptor;
    }

private:
    using Fields = QList<Descriptor::Field>;

    static void writePayload(QByteArray& out, bool flag) { writeNumber<quint8>(out, flag); }
    static void writePayload(QByteArray& out, qint64 number) { writeNumber(out, number); }
    static void writePayload(QByteArray& out, double number) { writeNumber(out, std::bit_cast<quint64>(number)); }
    static void writePayload(QByteArray& out, const QString& text) { writeText(out, text); }
    static void writePayload(QByteArray& out, const QByteArray& bytes) { out += bytes; }
    // The term is left out, so equal codes give equal bytes whatever they are called.
    static void writePayload(QByteArray& out, const CodeWithTerm& code) { writeNumber(out, code.code.value); }

    static void writePayload(QByteArray& out, const QList<Descriptor>& items)
    {
        for (const Descriptor& item : items)
            writeItem(out, item);
    }

    static void writePayload(QByteArray& out, const Fields& fields)
    {
        for (const Descriptor::Field& field : fields) {
            writeNumber(out, field.keyword.value);
            writeBlock(out, [&] { writeText(out, field.name); });
            writeItem(out, field.value);
        }
    }

    static void writeItem(QByteArray& out, const Descriptor& item)
    {
        writeNumber(out, item.type().value);
        writeBlock(out, [&] { write(out, item); });
    }

    static Descriptor readPayload(FourCharCode type, Reader& reader, int depth)
    {
        switch (type.value) {
        case DescriptorType::Null.value:
            return {};
        case DescriptorType::Boolean.value:
            return Descriptor::boolean(reader.number<quint8>() != 0);
        case DescriptorType::Integer.value:
        case DescriptorType::Date.value:
            return Descriptor::make(type, reader.number<qint64>());
        case DescriptorType::Real.value:
            // Goes through `real` so that a negative zero in the bytes becomes the plain zero.
            return Descriptor::real(std::bit_cast<double>(reader.number<quint64>()));
        case DescriptorType::PlainText.value:
            return Descriptor::plainText(QString::fromUtf8(reader.rest()));
        case DescriptorType::Text.value:
        case DescriptorType::Alias.value:
        case DescriptorType::File.value:
        case DescriptorType::Application.value:
            // Paths are taken as written, without a look at the disk: an alias decodes even when
            // its file is gone.
            return Descriptor::make(type, reader.text());
        case DescriptorType::Type.value:
        case DescriptorType::Enumerator.value:
            return Descriptor::make(type, CodeWithTerm { reader.code(), {} });
        case DescriptorType::List.value:
            return Descriptor::list(readItems(reader, depth));
        case DescriptorType::Record.value:
        case DescriptorType::Specifier.value:
        case DescriptorType::Event.value:
            return Descriptor::make(type, readFields(reader, depth));
        default:
            return Descriptor::make(type, reader.rest());
        }
    }

    static Descriptor readItem(Reader& reader, int depth)
    {
        const FourCharCode type = reader.code();
        return read(type, reader.block(), depth + 1);
    }

    static QList<Descriptor> readItems(Reader& reader, int depth)
    {
        QList<Descriptor> items;
        while (!reader.atEnd())
            items.append(readItem(reader, depth));
        return items;
    }

    static Fields readFields(Reader& reader, int depth)
    {
        Fields fields;
        // Braces evaluate their parts from left to right, which is needed because each part moves
        // the same reader on. The arguments of an ordinary call could run in another order.
        while (!reader.atEnd())
            fields.append({ reader.code(), reader.block().text(), readItem(reader, depth) });
        return fields;
    }
};

QByteArray Descriptor::data() const
{
    QByteArray bytes;
    DescriptorCoder::write(bytes, *this);
    return bytes;
}

std::optional<Descriptor> Descriptor::fromData(FourCharCode type, const QByteArray& data)
{
    try {
        return DescriptorCoder::read(type, Reader(data), 0);
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

Value Descriptor::archivedState() const
{
    return Dictionary { { TypeKey, type().value }, { DataKey, data() } };
}

Value Descriptor::fromArchivedState(const Value& state)
{
    // Takes an array of type and data as well as the dictionary that `archivedState` writes.
    const Value type = state.isArray() ? state.toArray()[0] : state[TypeKey];
    const Value data = state.isArray() ? state.toArray()[1] : state[DataKey];
    if (!type.isInteger() || !data.isData())
        return {};
    return fromData(FourCharCode(static_cast<quint32>(type.toInteger())), data.toData());
}

KT_REGISTER_ARCHIVED_TYPE(Descriptor)

} // namespace kestrune
