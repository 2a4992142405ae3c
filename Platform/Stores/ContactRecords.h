#pragma once

#include "Platform/Objects/Value.h"

#include <QMap>

// What the contacts store holds, as plain data. A copy does not follow later changes of the store. People and groups
// travel in a Value (`value.is<Person>()`).

namespace kestrune {

/// The values are strings, except where noted.
namespace ContactProperty {
inline constexpr char DisplayName[] = "displayName";
inline constexpr char FirstName[] = "firstName";
inline constexpr char FirstNamePhonetic[] = "firstNamePhonetic";
inline constexpr char MiddleName[] = "middleName";
inline constexpr char MiddleNamePhonetic[] = "middleNamePhonetic";
inline constexpr char LastName[] = "lastName";
inline constexpr char LastNamePhonetic[] = "lastNamePhonetic";
inline constexpr char NamePrefix[] = "namePrefix";
inline constexpr char NameSuffix[] = "nameSuffix";
inline constexpr char Nickname[] = "nickname";
inline constexpr char Organization[] = "organization";
inline constexpr char Department[] = "department";
inline constexpr char JobTitle[] = "jobTitle";
inline constexpr char Note[] = "note";
inline constexpr char Urls[] = "urls";
/// The first of the URLs that is labelled as the home page.
inline constexpr char HomePage[] = "homePage";
inline constexpr char Phone[] = "phone";
inline constexpr char Email[] = "email";
inline constexpr char GroupName[] = "groupName";
/// Dictionaries with `ContactKey`s.
inline constexpr char Address[] = "address";
inline constexpr char InstantMessage[] = "instantMessage";
/// Dates. A day is its noon in the user's time zone, and one without a year lies in `ContactRecord::unknownYear`.
inline constexpr char Birthday[] = "birthday";
inline constexpr char OtherDates[] = "otherDates";
inline constexpr char CreationDate[] = "creationDate";
inline constexpr char ModificationDate[] = "modificationDate";
} // namespace ContactProperty

/// A card may have other labels too, such as "cell" or one that the user made up.
namespace ContactLabel {
inline constexpr char Home[] = "home";
inline constexpr char Work[] = "work";
inline constexpr char HomePage[] = "homePage";
inline constexpr char Anniversary[] = "anniversary";
} // namespace ContactLabel

namespace ContactKey {
inline constexpr char Street[] = "street";
inline constexpr char City[] = "city";
inline constexpr char State[] = "state";
inline constexpr char Zip[] = "zip";
inline constexpr char Country[] = "country";
inline constexpr char Service[] = "service";
inline constexpr char Username[] = "username";
} // namespace ContactKey

struct LabeledValue {
    /// May be empty.
    QString label;
    Value value;

    bool operator==(const LabeledValue&) const = default;
};

/// What people and groups have in common.
struct ContactRecord {
    /// A leap year, so that every day has a place in it.
    static constexpr int unknownYear = 1904;

    QString identifier;
    /// By `ContactProperty`, in the order of the card. A property without a value is absent.
    QMap<QString, QList<LabeledValue>> properties;

    /// The property's first value or, with a label, the first that has this label. Nil when there is none.
    Value value(const QString& property, const QString& label = {}) const;
    /// "uid", or the first value of a property.
    Value valueForKey(const QString& key) const;
    bool operator==(const ContactRecord&) const = default;
};

struct Person : ContactRecord {
    static constexpr char boxedName[] = "Person";

    /// The name as the card shows it; else its parts, put together; else the organization.
    QString compositeName() const;
    QString description() const { return compositeName(); }
    bool operator==(const Person&) const = default;
};

struct ContactGroup : ContactRecord {
    static constexpr char boxedName[] = "ContactGroup";

    QStringList memberIdentifiers;

    QString name() const { return value(ContactProperty::GroupName).toString(); }
    QString description() const { return name(); }
    bool operator==(const ContactGroup&) const = default;
};

} // namespace kestrune
