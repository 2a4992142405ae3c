#include "Platform/Scripting/Bridge/ScriptingDictionary.h"

#include "Platform/Scripting/Codes.h"

namespace kestrune {

namespace {

std::optional<ScriptingDictionary::Term> termIn(const Value& entry)
{
    const QString name = entry["Name"].toString().simplified();
    const auto code = FourCharCode::fromString(entry["Code"].toString());
    return code && !name.isEmpty() ? std::optional(ScriptingDictionary::Term { name, *code }) : std::nullopt;
}

QList<ScriptingDictionary::Term> termsIn(const Value& entries)
{
    QList<ScriptingDictionary::Term> terms;
    for (const Value& entry : entries.toArray()) {
        if (const auto term = termIn(entry))
            terms.append(*term);
    }
    return terms;
}

} // namespace

ScriptingDictionary::ScriptingDictionary(const Dictionary& definition)
{
    const Term standardProperties[]
        = { { "name", PropertyCode::Name }, { "id", PropertyCode::ID }, { "class", PropertyCode::Class } };
    for (const Term& property : standardProperties) {
        addTerm(m_propertyCodes, property);
        m_propertyNames.insert(property.code, property.name);
    }
    for (const Value& entry : definition["Classes"].toArray())
        addClass(entry);
    for (const Term& enumerator : termsIn(definition["Enumerators"])) {
        addTerm(m_enumeratorCodes, enumerator);
        m_enumeratorNames.insert(enumerator.code, enumerator.name);
    }
}

void ScriptingDictionary::addClass(const Value& entry)
{
    const auto term = termIn(entry);
    if (!term)
        return;
    const Class added { term->name, entry["Plural"].asString().value_or(term->name + u's'),
        entry["Synonyms"].toStringList(), term->code, entry["Inherits"].toString(), termsIn(entry["Properties"]) };

    addTerm(m_classCodes, *term);
    addTerm(m_pluralCodes, { added.plural, added.code });
    for (const QString& synonym : added.synonyms)
        addTerm(m_classCodes, { synonym, added.code });
    for (const Term& property : added.properties) {
        addTerm(m_propertyCodes, property);
        m_propertyNames.insert(property.code, property.name);
    }
    m_classes.append(added);
}

void ScriptingDictionary::addTerm(QHash<QString, FourCharCode>& table, const Term& term)
{
    const QString key = term.name.toLower();
    if (!table.contains(key))
        table.insert(key, term.code);
    m_longestTerm = std::max(m_longestTerm, key.count(u' ') + 1);
}

const ScriptingDictionary::Class* ScriptingDictionary::classNamed(const QString& name) const
{
    return classWithCode(m_classCodes.value(name.toLower()));
}

const ScriptingDictionary::Class* ScriptingDictionary::classWithPlural(const QString& plural) const
{
    return classWithCode(m_pluralCodes.value(plural.toLower()));
}

const ScriptingDictionary::Class* ScriptingDictionary::classWithCode(FourCharCode code) const
{
    const auto found = std::ranges::find(m_classes, code, &Class::code);
    return found == m_classes.end() ? nullptr : &*found;
}

QList<const ScriptingDictionary::Class*> ScriptingDictionary::lineage(FourCharCode code) const
{
    QList<const Class*> classes;
    for (const Class* next = classWithCode(code); next && !classes.contains(next); next = classNamed(next->inherits))
        classes.append(next);
    return classes;
}

bool ScriptingDictionary::isKindOf(FourCharCode code, FourCharCode ancestor) const
{
    return code == ancestor || ancestor == ClassCode::Item || lineage(code).contains(classWithCode(ancestor));
}

FourCharCode ScriptingDictionary::propertyCode(const QString& name, FourCharCode classCode) const
{
    for (const Class* owner : lineage(classCode)) {
        for (const Term& property : owner->properties) {
            if (property.name.compare(name, Qt::CaseInsensitive) == 0)
                return property.code;
        }
    }
    return m_propertyCodes.value(name.toLower());
}

QString ScriptingDictionary::propertyName(FourCharCode code) const
{
    return m_propertyNames.value(code);
}

FourCharCode ScriptingDictionary::enumeratorCode(const QString& name) const
{
    return m_enumeratorCodes.value(name.toLower());
}

QString ScriptingDictionary::enumeratorName(FourCharCode code) const
{
    return m_enumeratorNames.value(code);
}

bool ScriptingDictionary::isTerm(const QString& words) const
{
    const QString key = words.toLower();
    return m_classCodes.contains(key) || m_pluralCodes.contains(key) || m_propertyCodes.contains(key)
        || m_enumeratorCodes.contains(key);
}

} // namespace kestrune
