#pragma once

#include "Platform/Objects/Value.h"
#include "Platform/Scripting/FourCharCode.h"

#include <QHash>

namespace kestrune {

/// The terms in which scripts speak of an application's objects, and their codes. It never changes once made.
///
/// It is read from the application's resource "Scripting.plist":
///
///     Classes      [{ Name, Code, Plural?, Synonyms? [name], Inherits? name, Properties? [{ Name, Code }] }]
///     Enumerators  [{ Name, Code }]
///
/// A plural is the name with an "s" unless given. An entry without a name or a four-character code is left out.
/// Names are looked up in any case, and every dictionary knows the properties "name", "id" and "class".
class ScriptingDictionary {
public:
    struct Term {
        QString name;
        FourCharCode code;
    };

    struct Class {
        QString name;
        QString plural;
        QStringList synonyms;
        FourCharCode code;
        /// The name of the class that this is a kind of, or empty.
        QString inherits;
        QList<Term> properties;
    };

    explicit ScriptingDictionary(const Dictionary& definition = {});

    const QList<Class>& classes() const { return m_classes; }

    /// By its name or a synonym; null when there is none.
    const Class* classNamed(const QString& name) const;
    const Class* classWithPlural(const QString& plural) const;
    const Class* classWithCode(FourCharCode code) const;
    /// Whether the class is the other or inherits from it. Everything is an item.
    bool isKindOf(FourCharCode code, FourCharCode ancestor) const;

    /// One name can have another code in each class: that of the class or its ancestors is preferred. Zero when
    /// no class has such a property.
    FourCharCode propertyCode(const QString& name, FourCharCode classCode = {}) const;
    QString propertyName(FourCharCode code) const;

    FourCharCode enumeratorCode(const QString& name) const;
    QString enumeratorName(FourCharCode code) const;

    /// Whether the words, joined by single blanks, name a class, its plural, a property or an enumerator.
    bool isTerm(const QString& words) const;
    /// The number of words in the longest term.
    qsizetype longestTerm() const { return m_longestTerm; }

private:
    void addClass(const Value& entry);
    void addTerm(QHash<QString, FourCharCode>& table, const Term& term);
    QList<const Class*> lineage(FourCharCode code) const;

    QList<Class> m_classes;
    // By lower-case name.
    QHash<QString, FourCharCode> m_classCodes;
    QHash<QString, FourCharCode> m_pluralCodes;
    QHash<QString, FourCharCode> m_propertyCodes;
    QHash<QString, FourCharCode> m_enumeratorCodes;
    QHash<FourCharCode, QString> m_propertyNames;
    QHash<FourCharCode, QString> m_enumeratorNames;
    qsizetype m_longestTerm = 1;
};

} // namespace kestrune
