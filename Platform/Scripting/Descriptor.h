#pragma once

#include "Platform/Objects/Value.h"
#include "Platform/Scripting/Codes.h"

#include <QSharedDataPointer>

namespace kestrune {

/// A script's value: a typed tree of text, numbers, dates, files, lists, records and specifiers of an application's
/// objects. It travels in a Value (`value.as<Descriptor>()`) and in archives.
///
/// A descriptor is a value: copying takes constant time, and a change to one copy is not seen in another. Copies can
/// be used on different threads. "No descriptor" is an empty `std::optional`; the default is the null descriptor.
class Descriptor {
public:
    static constexpr char boxedName[] = "Descriptor";
    /// Nothing deeper is decoded, converted from a Value or built by a script.
    static constexpr int maximumDepth = 200;

    /// An entry of a record, a specifier or an event. It has a keyword or, as in a script's records, a name.
    struct Field;

    Descriptor();
    Descriptor(const Descriptor&);
    Descriptor(Descriptor&&) noexcept;
    Descriptor& operator=(const Descriptor&);
    Descriptor& operator=(Descriptor&&) noexcept;
    ~Descriptor();

    static Descriptor boolean(bool flag);
    static Descriptor integer(qint64 number);
    static Descriptor real(double number);
    static Descriptor text(QString text);
    static Descriptor plainText(QString text);
    static Descriptor date(const QDateTime& date);
    static Descriptor list(QList<Descriptor> items = {});
    static Descriptor record();
    /// Nothing when there is no file or folder at the path.
    static std::optional<Descriptor> alias(const QString& path);
    static Descriptor file(const QString& path);
    /// The term is what the code is called in scripts. It is for display: neither compared nor stored.
    static Descriptor typeCode(FourCharCode code, QString term = {});
    static Descriptor enumerator(FourCharCode code, QString term = {});
    static Descriptor missingValue();
    /// An application by the name of its bundle, without ".app". That name is its string value.
    static Descriptor application(QString name);
    /// An object of the class `want`, picked from its container by a `KeyForm` and a key. The outermost container is
    /// an `application`, or the null descriptor where the application is understood.
    static Descriptor specifier(FourCharCode want, FourCharCode form, Descriptor key, Descriptor container = {});
    /// Its parameters are set with `setDescriptor`.
    static Descriptor event(FourCharCode eventClass, FourCharCode eventID);
    /// The event that runs a script's run handler with this argument.
    static Descriptor runEvent(Descriptor directParameter);

    /// The reverse of `type` and `data`. The bytes are outside input: nothing when they are no value of the type.
    /// A type that is not one of `DescriptorType` keeps its bytes as they are.
    static std::optional<Descriptor> fromData(FourCharCode type, const QByteArray& data);
    /// Nil gives the null descriptor, null the missing value, an array a list, a dictionary a record, a file URL a
    /// file, a descriptor itself, and any other URL or object its text.
    static Descriptor fromValue(const Value& value);

    FourCharCode type() const;
    bool isNull() const { return type() == DescriptorType::Null; }
    bool isList() const { return type() == DescriptorType::List; }
    bool isRecord() const { return type() == DescriptorType::Record; }
    bool isAlias() const { return type() == DescriptorType::Alias; }
    bool isSpecifier() const { return type() == DescriptorType::Specifier; }
    /// Of either text type.
    bool isString() const { return type() == DescriptorType::Text || type() == DescriptorType::PlainText; }
    bool isNumber() const { return type() == DescriptorType::Integer || type() == DescriptorType::Real; }
    bool isMissingValue() const;
    /// True for the null descriptor and for a list, record or text with nothing in it.
    bool isEmpty() const;
    /// How deeply descriptors are, or have been, nested in this one. Constant time.
    int depth() const;

    /// Nothing when the value cannot be had as that type. Any value becomes a list of one, and a list of one becomes
    /// what its item becomes; longer lists, records and specifiers do not become text.
    std::optional<Descriptor> coercedTo(FourCharCode wanted) const;
    /// The value as coerced to text.
    std::optional<QString> stringValue() const;
    /// These coerce too, and answer false, zero or an invalid date when that fails.
    bool booleanValue() const;
    qint64 integerValue() const;
    double realValue() const;
    QDateTime dateValue() const;
    /// Of a type or an enumerator.
    FourCharCode codeValue() const;
    /// Of an alias or a file; else empty.
    QString filePath() const;

    /// The items of a list, or the values of a record; else 0.
    qsizetype numberOfItems() const;
    /// From 1, in constant time.
    std::optional<Descriptor> descriptorAtIndex(qsizetype index) const;
    /// The items of a list, or the values of a record; else none.
    QList<Descriptor> items() const;
    /// The items of a list, and any other descriptor as a list of one.
    QList<Descriptor> toList() const;
    /// For lists only; anything else, or an index out of range, is a programming error. Appending is constant time.
    void append(Descriptor item);
    void prepend(Descriptor item);
    void replace(qsizetype index, Descriptor item);

    /// In the order in which they were first set.
    QList<Field> fields() const;
    std::optional<Descriptor> descriptorForKeyword(FourCharCode keyword) const;
    /// The field of exactly that name, else the first whose name differs only in case.
    std::optional<Descriptor> descriptorForName(const QString& name) const;
    /// For records, specifiers and events only; anything else is a programming error.
    void setDescriptor(FourCharCode keyword, Descriptor value);
    void setDescriptorForName(const QString& name, Descriptor value);

    /// The canonical bytes of the content: equal descriptors have equal bytes.
    QByteArray data() const;
    /// The reverse of `fromValue`, at every depth. An alias gives its path; types, enumerators, specifiers, events
    /// and unknown types stay descriptors.
    Value toValue() const;
    /// The value as it would be written in a script.
    QString sourceForm() const;
    QString description() const { return sourceForm(); }

    /// The same type and the same content.
    bool operator==(const Descriptor& other) const;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);

private:
    struct Content;
    friend class DescriptorCoder;

    template <class T> static Descriptor make(FourCharCode type, T payload);
    template <class T> const T* payload() const;
    template <class T> T* payloadToHold(const Descriptor& newcomer);

    QSharedDataPointer<Content> m_content;
};

struct Descriptor::Field {
    FourCharCode keyword;
    QString name;
    Descriptor value;

    bool operator==(const Field&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Descriptor& descriptor);

/// The text as a string literal of the language, quotes included. Use it for whatever is put into a script's source.
QString quotedForScript(const QString& text);

} // namespace kestrune
