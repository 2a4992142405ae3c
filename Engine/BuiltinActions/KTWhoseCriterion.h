#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

/// One row of the criteria of a find or filter action ("whoseSettings"), checked and made ready to be written into
/// the script that the action runs. Safe on any thread.
///
/// What a document holds must never become script of its own: the property is one of the element's or a plain term,
/// the qualifier is one of those for the property's type, a number, a size or a rating parses as a number, a boolean or
/// an enumerator is one of its names, and every other value is written as a quoted text. A row that is none of these is
/// refused.
class KTWhoseCriterion {
public:
    /// The row with the properties of the element that is searched. Nothing, and error -212, when the row cannot be
    /// written safely.
    static std::optional<KTWhoseCriterion> fromSettings(
        const Value& settings, const Array& properties, Error* error = nullptr);

    const QString& property() const { return m_property; }
    /// The type of the property that the row names, or else the type that the row has stored.
    const QString& type() const { return m_type; }
    const QString& qualifier() const { return m_qualifier; }
    /// Whether the property is one of the element's.
    bool isKnownProperty() const { return m_isKnownProperty; }
    /// Whether the row names the container of the objects, such as their playlist.
    bool isContainer() const;
    bool isDate() const { return m_type == u"date"; }
    /// Missing, or the empty text.
    bool hasEmptyValue() const;

    /// The value as the comparison reads it: a number in decimal (a size in bytes, a rating of 0 to 5 stars from 0 to
    /// 100), a boolean, an enumerator, or else a quoted text.
    const QString& writtenValue() const { return m_writtenValue; }
    /// The value as a quoted text.
    QString quotedValue() const { return quoted(m_value.toString()); }
    QString textValue() const { return m_value.toString(); }
    /// The test of a row that is neither a date nor a container, with the property written as given. For a list of
    /// texts, such as a photo's keywords, which the element's definition marks with "KTIsList", whether any of its
    /// items meets the row, or, for "is not" and "does not contain", whether none of them meets the opposite: a photo
    /// whose keywords are "sea" and "boats" is "sea", and neither "is not sea" nor "does not contain ea"; one without
    /// keywords is "not sea" and meets no other row.
    QString comparison(const QString& property) const;
    /// The test of a date row, with the property written as given. Nothing for "any date".
    std::optional<QString> dateCondition(const QString& property) const;
    /// The test of a container row, for objects that do not answer their container as a property because they may
    /// be in several, as a track is in playlists: whether the item is among the objects of the class in the
    /// container that the row names, as in `it is in (every track of playlist "Mix")`.
    QString membershipCondition(const QString& item, const QString& className) const;
    /// Whether the application's dictionary gives the class, or a class that it inherits from, the row's property.
    /// Yes when the dictionary does not know the class.
    bool isAnsweredByClass(const QString& application, const QString& className) const;

    /// Words of letters and digits, separated by single blanks: the shape of a term of an application's dictionary,
    /// which may hold words of the language.
    static bool isTerm(const QString& text);
    /// A term none of whose words is a word of the language, which a document may name.
    static bool isPlainTerm(const QString& text);
    /// Between double quotes, with a backslash before each backslash and each double quote.
    static QString quoted(const QString& text);

private:
    KTWhoseCriterion() = default;

    bool writeValue(const Value& settings, const Value& property, Error* error);

    QString m_property;
    QString m_type;
    QString m_qualifier;
    Value m_value;
    QString m_writtenValue;
    bool m_isKnownProperty = false;
    bool m_isList = false;
};

} // namespace kestrune
