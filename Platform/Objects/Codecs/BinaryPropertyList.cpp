/*
 * Writes values as a binary property list and reads them back, whole or piece by piece. The data
 * is a signature, the objects, a table of their offsets and a trailer; objects refer to each other
 * by their number in the table. Writer numbers members before their container and writes equal
 * scalars once. Reader goes from number to offset to object, and throws CodingFault on damage. A
 * Node is data plus an object number: each question to it sets up a new Reader, and a Scalars
 * table, locked for the call, carries values already made from one question to the next.
 */
#include "Platform/Objects/Codecs/BinaryPropertyList.h"

#include "Platform/Objects/Codecs/Coding.h"
#include "Platform/Objects/PropertyList.h"

#include <QVarLengthArray>

#include <bit>
#include <cmath>
#include <unordered_map>

namespace kestrune::BinaryPropertyList {
namespace {

/// An object's first byte. Where its low four bits are zero here, they hold a size or a count.
enum Marker : quint8 {
    False = 0x08,
    True = 0x09,
    Integer = 0x10,
    Real32 = 0x22,
    Real64 = 0x23,
    Date = 0x33,
    Data = 0x40,
    AsciiString = 0x50,
    Utf16String = 0x60,
    List = 0xA0,
    Map = 0xD0,
};

/// In the low four bits: the count follows as an integer object.
constexpr quint8 longCount = 0x0F;
// Six bytes of padding, two sizes of one byte and three numbers of eight: 6 + 2 + 24 = 32.
constexpr qsizetype trailerSize = 32;
constexpr int trailerPadding = 6;
/// Dates count seconds from the start of 2001.
constexpr qint64 epochInUnixMilliseconds = 978'307'200'000;

/// The scalars that a reader has made, by offset, so that one that recurs is made once and shared. Most reads are of
/// a few values, such as one entry of a large file, and a short list holds those without allocating. Those of a
/// caller who reads a file value by value are kept in the caller's table instead.
class ScalarsRead {
public:
    explicit ScalarsRead(QHash<quint64, Value>* shared = nullptr) : m_shared(shared) { }

    const Value* find(quint64 offset) const
    {
        // With a shared table the two members below stay unused. The pointer that is returned
        // holds only until the next insertion.
        if (m_shared) {
            const auto found = m_shared->constFind(offset);
            return found == m_shared->cend() ? nullptr : &*found;
        }
        if (!m_many.isEmpty()) {
            const auto found = m_many.constFind(offset);
            return found == m_many.cend() ? nullptr : &*found;
        }
        const auto found = std::ranges::find(m_few, offset, &std::pair<quint64, Value>::first);
        return found == m_few.end() ? nullptr : &found->second;
    }

    const Value& insert(quint64 offset, Value value)
    {
        if (m_shared)
            return *m_shared->emplace(offset, std::move(value));
        // The first eight scalars go into the list. The ninth moves them all to the hash, and from
        // then on a hash that is not empty shows that the list is out of use.
        if (m_many.isEmpty() && m_few.size() < shortListSize)
            return m_few.emplace_back(offset, std::move(value)).second;
        if (m_many.isEmpty()) {
            for (auto& [knownOffset, known] : m_few)
                m_many.emplace(knownOffset, std::move(known));
            m_few.clear();
        }
        return *m_many.emplace(offset, std::move(value));
    }

private:
    static constexpr qsizetype shortListSize = 8;
    QHash<quint64, Value>* m_shared;
    QVarLengthArray<std::pair<quint64, Value>, shortListSize> m_few;
    QHash<quint64, Value> m_many;
};

class Reader {
public:
    explicit Reader(QByteArrayView data, QHash<quint64, Value>* sharedScalars = nullptr) : m_scalars(sharedScalars)
    {
        // The trailer can be cut off only if the data is at least this long.
        if (data.size() < qsizetype(sizeof signature) + trailerSize)
            throw CodingFault { "The data ends too early." };
        m_body = data.chopped(trailerSize);

        ByteReader trailer(data.last(trailerSize), trailerPadding);
        m_offsetSize = trailer.takeUnsigned(1);
        m_referenceSize = trailer.takeUnsigned(1);
        // The subtraction is unsigned, so 0 wraps round to a huge number and one comparison admits
        // just 1 to 8.
        if (m_offsetSize - 1 >= 8 || m_referenceSize - 1 >= 8)
            throw CodingFault { "The trailer is malformed." };
        m_objectCount = trailer.takeUnsigned(8);
        m_root = trailer.takeUnsigned(8);
        // This view is exactly the table, so a reference below the object count has its whole
        // offset inside it.
        m_offsets = ByteReader(m_body, trailer.takeUnsigned(8)).take(m_objectCount, m_offsetSize);

        // Containers may be shared, and are copied for each use, so a few bytes could unfold into any number of values.
        m_budget = 100'000 + 16 * data.size();
    }

    quint64 root() const { return m_root; }

    /// The bytes from the start of the object on.
    ByteReader bytesOf(quint64 reference) const { return ByteReader(m_body, offsetOf(reference)); }

    /// The number of entries of a dictionary; none for any other object.
    quint64 entryCountOf(quint64 reference) const
    {
        ByteReader bytes = bytesOf(reference);
        const auto marker = static_cast<quint8>(bytes.takeUnsigned(1));
        return (marker & 0xF0) == Map ? readCount(bytes, marker) : 0;
    }

    /// Calls `visit(keyReference, valueReference)` for each entry of a dictionary, until it answers true. Nothing for
    /// any other object.
    template <class Visit> void visitEntries(quint64 reference, Visit visit) const
    {
        ByteReader bytes = bytesOf(reference);
        const auto marker = static_cast<quint8>(bytes.takeUnsigned(1));
        const quint64 count = (marker & 0xF0) == Map ? readCount(bytes, marker) : 0;
        // All keys are stored before all values. With three entries and references of two bytes,
        // `keys` takes the first six bytes and `bytes` is left at the first value.
        ByteReader keys(bytes.take(count, m_referenceSize));
        for (quint64 index = 0; index < count; ++index) {
            if (visit(keys.takeUnsigned(m_referenceSize), bytes.takeUnsigned(m_referenceSize)))
                return;
        }
    }

    /// The references to a list's members, as they are stored; none for any other object.
    std::optional<QByteArrayView> memberReferencesOf(quint64 reference) const
    {
        ByteReader bytes = bytesOf(reference);
        const auto marker = static_cast<quint8>(bytes.takeUnsigned(1));
        // No result differs from an empty list: `Node::strings` uses it to tell a lone value from
        // a list without members.
        if ((marker & 0xF0) != List)
            return std::nullopt;
        return bytes.take(readCount(bytes, marker), m_referenceSize);
    }

    quint64 referenceSize() const { return m_referenceSize; }

    /// Whether the object is the string as `encodeString` writes it. Compares in place, since a look-up by key runs
    /// for every value that a large file is asked for.
    bool isEncodedString(quint64 reference, QStringView text, bool isAscii) const
    {
        ByteReader bytes = bytesOf(reference);
        const auto marker = static_cast<quint8>(bytes.takeUnsigned(1));
        // Works because `encodeString` chooses the kind by the same test that the caller used for
        // `isAscii`.
        if ((marker & 0xF0) != (isAscii ? AsciiString : Utf16String))
            return false;
        const quint64 count = readCount(bytes, marker);
        // Both lengths count UTF-16 units. Once they agree, the loop below stays within the
        // content.
        if (count != quint64(text.size()))
            return false;
        const QByteArrayView content = bytes.take(count, isAscii ? 1 : 2);
        if (isAscii)
            return QLatin1StringView(content) == text;
        for (qsizetype index = 0; index < text.size(); ++index) {
            // The high byte comes first: 0x20 and 0xAC make 0x20AC. Without the casts to quint8 a
            // byte from 0x80 up could be negative and spoil the upper bits.
            const auto unit = quint16(quint8(content[2 * index]) << 8 | quint8(content[2 * index + 1]));
            if (unit != text[index].unicode())
                return false;
        }
        return true;
    }

    /// The text of a string object, made anew and kept nowhere: for reading many strings that are each read once.
    std::optional<QString> readText(quint64 reference) const
    {
        ByteReader bytes = bytesOf(reference);
        const auto marker = static_cast<quint8>(bytes.takeUnsigned(1));
        if ((marker & 0xF0) == AsciiString)
            return QString::fromLatin1(bytes.take(readCount(bytes, marker)));
        if ((marker & 0xF0) == Utf16String)
            return fromUtf16Bytes(bytes.take(readCount(bytes, marker), 2));
        return std::nullopt;
    }

    /// Finds damage without building any string or container.
    void checkObjects() const
    {
        // Walks the table and not the references, so each entry is looked at once, even if
        // containers refer to each other in a circle. A container only has to have room for its
        // references; their numbers are checked by `offsetOf` when they are followed.
        for (quint64 reference = 0; reference < m_objectCount; ++reference) {
            ByteReader bytes = bytesOf(reference);
            const auto marker = static_cast<quint8>(bytes.takeUnsigned(1));
            const int kind = marker & 0xF0;
            if (kind == List || kind == Map)
                bytes.take(readCount(bytes, marker), m_referenceSize * (kind == Map ? 2 : 1));
            else if (kind == Data || kind == AsciiString || kind == Utf16String)
                bytes.take(readCount(bytes, marker), kind == Utf16String ? 2 : 1);
            else
                readScalar(bytes, marker);
        }
    }

    Value readObject(quint64 reference)
    {
        const quint64 offset = offsetOf(reference);
        // Paid before the look-up, so that a scalar that recurs counts each time although it is
        // made once.
        spend(1);
        if (const Value* known = m_scalars.find(offset))
            return *known;

        ByteReader bytes(m_body, offset);
        const auto marker = static_cast<quint8>(bytes.takeUnsigned(1));
        // Containers do not go into the table of scalars: an Array is a reference, and a change to
        // one use would show in the others.
        if ((marker & 0xF0) == List)
            return readArray(bytes, readCount(bytes, marker));
        if ((marker & 0xF0) == Map)
            return readDictionary(bytes, readCount(bytes, marker));

        // A scalar also costs the bytes after its marker, the first time it is read. ASCII text of
        // 200 characters costs 200 and two for its count, besides the 1 above.
        const quint64 remaining = bytes.remaining();
        Value scalar = readScalar(bytes, marker);
        spend(static_cast<qint64>(remaining - bytes.remaining()));
        return m_scalars.insert(offset, std::move(scalar));
    }

private:
    quint64 offsetOf(quint64 reference) const
    {
        if (reference >= m_objectCount)
            throw CodingFault { "A value refers to an object that does not exist." };
        // With offsets of two bytes, reference 5 is read at byte 10 of the table.
        return ByteReader(m_offsets, reference * m_offsetSize).takeUnsigned(m_offsetSize);
    }

    void spend(qint64 cost)
    {
        // Data of 1,000 bytes starts with 100,000 + 16,000 = 116,000. Each Reader has its own
        // budget, so every question to a Node starts afresh.
        m_budget -= cost;
        if (m_budget < 0)
            throw CodingFault { "The data unfolds into too many values." };
    }

    static Value readScalar(ByteReader& bytes, quint8 marker)
    {
        switch (marker) {
        case False:
        case True:
            return marker == True;
        case Real32:
            return std::bit_cast<float>(static_cast<quint32>(bytes.takeUnsigned(4)));
        case Real64:
            return std::bit_cast<double>(bytes.takeUnsigned(8));
        case Date:
            return dateFromSeconds(std::bit_cast<double>(bytes.takeUnsigned(8)));
        }
        // The markers above are matched whole. In these the low four bits carry a size or count,
        // so only the high four choose the kind.
        switch (marker & 0xF0) {
        case Integer:
            return readInteger(bytes, marker);
        case Data:
            return bytes.take(readCount(bytes, marker)).toByteArray();
        case AsciiString:
            return QString::fromLatin1(bytes.take(readCount(bytes, marker)));
        case Utf16String:
            return fromUtf16Bytes(bytes.take(readCount(bytes, marker), 2));
        }
        throw CodingFault { "An object is of an unknown kind." };
    }

    static qint64 readInteger(ByteReader& bytes, quint8 marker)
    {
        if (marker < Integer || marker > Integer + 4)
            throw CodingFault { "An integer is malformed." };
        // The low bits are the power of two: 0x10 is one byte, 0x13 eight and 0x14 sixteen.
        const quint64 size = 1U << (marker - Integer);
        // Sizes of one, two and four bytes are unsigned, so a single 0xFF is 255. Only the longer
        // ones can be negative.
        if (size < 16)
            return static_cast<qint64>(bytes.takeUnsigned(size));
        const auto high = static_cast<qint64>(bytes.takeUnsigned(8));
        const auto low = static_cast<qint64>(bytes.takeUnsigned(8));
        // Sixteen bytes fit if the upper half merely repeats the sign of the lower: all ones for a
        // negative number, otherwise zero.
        if (high != (low < 0 ? -1 : 0))
            throw CodingFault { "An integer is too large." };
        return low;
    }

    static quint64 readCount(ByteReader& bytes, quint8 marker)
    {
        // A count of 20 is stored as 15 in the low bits, then an integer object: 0x10, 0x14. A
        // negative integer would become a count far beyond the size of the data.
        if ((marker & 0x0F) != longCount)
            return marker & 0x0F;
        return static_cast<quint64>(readInteger(bytes, static_cast<quint8>(bytes.takeUnsigned(1))));
    }

    static QDateTime dateFromSeconds(double seconds)
    {
        // Written as a negation so that NaN fails too. The limit also keeps the milliseconds,
        // below 1e16, within what `llround` can return.
        if (!(std::abs(seconds) < 1e13))
            throw CodingFault { "A date is out of range." };
        return QDateTime::fromMSecsSinceEpoch(epochInUnixMilliseconds + std::llround(seconds * 1000), Qt::UTC);
    }

    Value readArray(ByteReader& bytes, quint64 count)
    {
        // The level lasts as long as this call. It ends the descent into a list whose members lead
        // back to itself.
        const NestingLevel level(m_depth, PropertyList::maximumDepth);
        Array array;
        // Nothing is reserved for `count`, which is outside input; the list grows only as members
        // are really read.
        for (quint64 index = 0; index < count; ++index)
            array.append(readObject(bytes.takeUnsigned(m_referenceSize)));
        return array;
    }

    Value readDictionary(ByteReader& bytes, quint64 count)
    {
        const NestingLevel level(m_depth, PropertyList::maximumDepth);
        ByteReader keys(bytes.take(count, m_referenceSize));
        Dictionary dictionary;
        for (quint64 index = 0; index < count; ++index) {
            // Read as an ordinary object, so a key that many dictionaries share is made once.
            const auto key = readObject(keys.takeUnsigned(m_referenceSize)).asString();
            if (!key)
                throw CodingFault { "A key is not a string." };
            dictionary.set(*key, readObject(bytes.takeUnsigned(m_referenceSize)));
        }
        return dictionary;
    }

    // Views into the caller's bytes, which must outlive the Reader.
    QByteArrayView m_body;
    QByteArrayView m_offsets;
    quint64 m_offsetSize = 0;
    quint64 m_referenceSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_root = 0;
    ScalarsRead m_scalars;
    qint64 m_budget = 0;
    int m_depth = 0;
};

/// 1, 2, 4 or 8.
int sizeToHold(quint64 number)
{
    // Rounds bits up to bytes, and bytes up to a power of two. 0 gives 1, as `bit_ceil` of 0 is 1;
    // 255 gives 1; 256 has nine bits and gives 2; 70,000 has 17 bits, needs three bytes and gives
    // 4.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::bit_width(number) + 7) / 8));
}

void appendInteger(QByteArray& bytes, qint64 number)
{
    // A negative number has its top bit set as a quint64 and so takes eight bytes, the size at
    // which `readInteger` sees a sign. 300 takes two bytes after the marker 0x11.
    const int size = sizeToHold(static_cast<quint64>(number));
    bytes.append(static_cast<char>(Integer + std::countr_zero(static_cast<unsigned>(size))));
    appendUnsigned(bytes, static_cast<quint64>(number), size);
}

QByteArray header(Marker marker, qsizetype count)
{
    // Text of 14 ASCII characters starts with 0x5E. From 15 on the low bits are 0x0F and the count
    // follows, also for 15 itself, since that value is the sign for a long count.
    QByteArray bytes(1, static_cast<char>(marker | std::min<qsizetype>(count, longCount)));
    if (count >= longCount)
        appendInteger(bytes, count);
    return bytes;
}

QByteArray encodeReal(Marker marker, double number)
{
    QByteArray bytes(1, static_cast<char>(marker));
    appendUnsigned(bytes, std::bit_cast<quint64>(number), 8);
    return bytes;
}

QByteArray encodeString(const QString& text)
{
    // Empty text counts as ASCII. Look-ups by key depend on this choice, so `isEncodedString` and
    // its caller must change with it.
    if (std::ranges::all_of(text, [](QChar character) { return character.unicode() < 0x80; }))
        return header(AsciiString, text.size()) + text.toLatin1();
    return header(Utf16String, text.size()) + toUtf16Bytes(text);
}

QByteArray encodeScalar(const Value& value)
{
    // One byte: the braces call the constructor that takes a size and a character to fill with.
    if (value.isBool())
        return { 1, static_cast<char>(value.toBool() ? True : False) };
    if (value.isReal())
        return encodeReal(Real64, value.toReal());
    if (value.isString())
        return encodeString(value.toString());
    if (value.isData())
        return header(Data, value.toData().size()) + value.toData();
    if (value.toDate().isValid())
        return encodeReal(
            Date, static_cast<double>(value.toDate().toMSecsSinceEpoch() - epochInUnixMilliseconds) / 1000);
    // What is left must be an integer. Any other kind of value ends the whole encoding here.
    if (!value.isInteger())
        throw unwritable(value);
    QByteArray bytes;
    appendInteger(bytes, value.toInteger());
    return bytes;
}

class Writer {
public:
    QByteArray writeDocument(const Value& root)
    {
        // Everything is numbered first, because the width of a reference depends on how many
        // objects there are: 300 objects need two bytes for each.
        const quint64 rootReference = add(root);
        const int referenceSize = sizeToHold(m_objects.size());

        QByteArray bytes = signature;
        std::vector<quint64> offsets;
        for (const Entry& object : m_objects) {
            offsets.push_back(bytes.size());
            bytes.append(object.bytes);
            for (const quint64 reference : object.references)
                appendUnsigned(bytes, reference, referenceSize);
        }

        // The table comes after all objects, so its own offset is larger than any in it, and a
        // width that holds it holds them all.
        const quint64 tableOffset = bytes.size();
        const int offsetSize = sizeToHold(tableOffset);
        for (const quint64 offset : offsets)
            appendUnsigned(bytes, offset, offsetSize);

        // The order and widths must match what the constructor of Reader takes.
        bytes.append(trailerPadding, '\0');
        appendUnsigned(bytes, offsetSize, 1);
        appendUnsigned(bytes, referenceSize, 1);
        appendUnsigned(bytes, m_objects.size(), 8);
        appendUnsigned(bytes, rootReference, 8);
        appendUnsigned(bytes, tableOffset, 8);
        return bytes;
    }

private:
    /// References are written last, when their size is known.
    struct Entry {
        QByteArray bytes;
        std::vector<quint64> references;
    };

    quint64 add(const Value& value)
    {
        if (value.isArray()) {
            const QList<Value> items = value.toList();
            return addContainer(header(List, items.size()), items);
        }
        if (value.isDictionary()) {
            // A copy that no other thread can change, so that the count, the keys and the values
            // belong together.
            const Dictionary entries = value.toDictionary().copy();
            return addContainer(header(Map, entries.size()), Array(entries.keys()).items() + entries.values());
        }
        // Keyed by the encoded bytes, marker included, so the integer 1 and the real 1.0 stay
        // apart. The number offered is the index at which a new object is then appended; nothing
        // may be added in between.
        const auto [known, isNew] = m_scalars.try_emplace(encodeScalar(value), m_objects.size());
        if (isNew)
            m_objects.push_back({ known->first, {} });
        return known->second;
    }

    quint64 addContainer(QByteArray header, const QList<Value>& members)
    {
        const NestingLevel level(m_depth, PropertyList::maximumDepth);
        // Kept aside until its members are in, since adding them makes `m_objects` grow. For a
        // list of "a" and "a", the text becomes object 0 and the list object 1, with references 0
        // and 0.
        Entry container { std::move(header), {} };
        for (const Value& member : members)
            container.references.push_back(add(member));
        m_objects.push_back(std::move(container));
        return m_objects.size() - 1;
    }

    std::vector<Entry> m_objects;
    std::unordered_map<QByteArray, quint64> m_scalars;
    int m_depth = 0;
};

/// What the work reads from the data, or an empty result when it cannot.
template <class Result, class Work>
Result readOrEmpty(const QByteArray& data, Work work, QHash<quint64, Value>* sharedScalars = nullptr)
{
    // A Node that was not found has no data, and gives empty answers without raising a fault.
    if (data.isEmpty())
        return {};
    // No error is passed on, so damage met here looks like a missing value.
    return codeOrReport(UnreadableData, nullptr, [&]() -> Result {
        return work(Reader(data, sharedScalars));
    }).value_or(Result());
}

} // namespace

Value decode(const QByteArray& data)
{
    // Faults leave this function as exceptions; the caller has to catch them.
    Reader reader(data);
    return reader.readObject(reader.root());
}

QByteArray encode(const Value& root)
{
    return Writer().writeDocument(root);
}

std::optional<Node> Node::root(const QByteArray& data, Error* error)
{
    return codeOrReport(UnreadableData, error, [&] {
        if (!data.startsWith(signature))
            throw CodingFault { "The data is not a binary property list." };
        const Reader reader(data);
        // Damage is looked for now, while there is an error to fill in; later reads through the
        // Node only come back empty.
        reader.checkObjects();
        return Node(data, reader.root());
    });
}

Node Node::operator[](const QString& key) const
{
    return readOrEmpty<Node>(m_data, [&](const Reader& reader) {
        // Worked out once here and not again for each key that is compared.
        const bool isAscii = std::ranges::all_of(key, [](QChar character) { return character.unicode() < 0x80; });
        std::optional<quint64> found;
        reader.visitEntries(m_reference, [&](quint64 keyReference, quint64 valueReference) {
            if (reader.isEncodedString(keyReference, key, isAscii))
                found = valueReference;
            return found.has_value();
        });
        return found ? Node(m_data, *found) : Node();
    });
}

Node Node::entry(const QString& key, Scalars& scalars) const
{
    // Held for the whole read, because the Reader adds to `m_made`. The tables go by offsets and
    // object numbers, so a Scalars must be used with the data of one file only.
    const std::lock_guard lock(scalars.m_lock);
    return readOrEmpty<Node>(
        m_data,
        [&](Reader reader) {
            std::optional<quint64> found;
            // A key object that has been found once is the key wherever it recurs: compare numbers first.
            const auto last = scalars.m_lastKeyFound.constFind(key);
            if (last != scalars.m_lastKeyFound.cend()) {
                // If "name" was last found as object 7, the next dictionary is searched for the
                // number 7 without reading any text.
                reader.visitEntries(m_reference, [&](quint64 keyReference, quint64 valueReference) {
                    if (keyReference == *last)
                        found = valueReference;
                    return found.has_value();
                });
                // Otherwise the text decides, since the same key may also be stored as another
                // object.
                if (found)
                    return Node(m_data, *found);
            }
            reader.visitEntries(m_reference, [&](quint64 keyReference, quint64 valueReference) {
                auto text = scalars.m_keys.constFind(keyReference);
                // Each key object is decoded once per Scalars. One that is not a string is kept
                // without text and matches no key.
                if (text == scalars.m_keys.cend())
                    text = scalars.m_keys.insert(keyReference, reader.readObject(keyReference).asString());
                if (*text == key) {
                    found = valueReference;
                    scalars.m_lastKeyFound.insert(key, keyReference);
                }
                return found.has_value();
            });
            return found ? Node(m_data, *found) : Node();
        },
        &scalars.m_made);
}

QHash<QString, Node> Node::entries() const
{
    return readOrEmpty<QHash<QString, Node>>(m_data, [&](Reader reader) {
        QHash<QString, Node> entries;
        // The references lie within the data, which bounds the count.
        entries.reserve(static_cast<qsizetype>(reader.entryCountOf(m_reference)));
        reader.visitEntries(m_reference, [&](quint64 keyReference, quint64 valueReference) {
            // Only keys are decoded; a value stays a reference until its Node is asked. If a key
            // recurs, the last entry is kept.
            entries.insert(reader.readObject(keyReference).toString(), Node(m_data, valueReference));
            return false;
        });
        return entries;
    });
}

void Node::visitEntries(const std::function<void(const EntryReferences&)>& visit) const
{
    // The bool has no meaning, but `readOrEmpty` needs a result. A fault midway ends the visit
    // after the entries already handed over.
    readOrEmpty<bool>(m_data, [&](const Reader& reader) {
        reader.visitEntries(m_reference, [&](quint64 keyReference, quint64 valueReference) {
            visit({ reader.readText(keyReference), keyReference, valueReference });
            return false;
        });
        return true;
    });
}

QList<quint64> Node::memberReferences() const
{
    return readOrEmpty<QList<quint64>>(m_data, [&](const Reader& reader) {
        QList<quint64> references;
        if (const auto members = reader.memberReferencesOf(m_reference)) {
            ByteReader bytes(*members);
            references.reserve(qsizetype(members->size() / qsizetype(reader.referenceSize())));
            // The view is a whole number of references long, so the loop ends exactly at its edge:
            // six bytes at two each give three.
            while (bytes.remaining() > 0)
                references.append(bytes.takeUnsigned(reader.referenceSize()));
        }
        return references;
    });
}

Value Node::value() const
{
    return readOrEmpty<Value>(m_data, [&](Reader reader) { return reader.readObject(m_reference); });
}

Value Node::value(Scalars& scalars) const
{
    // As in `entry`, the lock covers the read, and a scalar made for an earlier question is shared
    // instead of made again.
    const std::lock_guard lock(scalars.m_lock);
    return readOrEmpty<Value>(
        m_data, [&](Reader reader) { return reader.readObject(m_reference); }, &scalars.m_made);
}

QStringList Node::strings(Scalars& scalars) const
{
    const std::lock_guard lock(scalars.m_lock);
    return readOrEmpty<QStringList>(
        m_data,
        [&](Reader reader) {
            const auto members = reader.memberReferencesOf(m_reference);
            // A lone value is left to its own conversion and is not kept in `m_stringLists`.
            if (!members)
                return reader.readObject(m_reference).toStringList();
            // Raw data: a list that is known costs no allocation.
            const QByteArray key = QByteArray::fromRawData(members->data(), members->size());
            // Lists with the same reference bytes have the same members, so those bytes serve as
            // the key and no member is read.
            if (const auto known = scalars.m_stringLists.constFind(key); known != scalars.m_stringLists.cend())
                return *known;
            QStringList strings;
            ByteReader references(*members);
            while (references.remaining() > 0) {
                const Value member = reader.readObject(references.takeUnsigned(reader.referenceSize()));
                if (member.isString())
                    strings.append(member.toString());
            }
            // The key to keep is a real copy, as the raw one only points into the file's data. An
            // empty result is not stored.
            if (!strings.isEmpty())
                scalars.m_stringLists.insert(members->toByteArray(), strings);
            return strings;
        },
        &scalars.m_made);
}

} // namespace kestrune::BinaryPropertyList
