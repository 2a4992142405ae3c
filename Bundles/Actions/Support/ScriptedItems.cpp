/*
 * Turns specifiers into objects of a scriptable application, keeps those that a predicate holds
 * for, and turns objects back into a list of specifiers. Filtering first walks the predicate for
 * the property keys it compares, then asks the objects for those properties and evaluates the
 * predicate on the dictionary they make. No state is kept between calls, so a new filtering reads
 * the properties afresh.
 */
#include "Bundles/Actions/Support/ScriptedItems.h"

#include "Platform/Scripting/Codes.h"

namespace kestrune::ScriptedItems {
namespace {

constexpr char Reference[] = "get";

/// The first key of each key path that the predicate compares, and whether it is a reference to get.
void collectKeys(const Predicate& predicate, QHash<QString, bool>& keys)
{
    if (const Compound* compound = predicate.asCompound()) {
        for (const Predicate& subpredicate : compound->subpredicates)
            collectKeys(subpredicate, keys);
        return;
    }
    const Comparison* comparison = predicate.asComparison();
    if (!comparison)
        return;
    for (const Expression* side : { &comparison->left, &comparison->right }) {
        if (!side->isKeyPath())
            continue;
        const QStringList path = side->keyPath().split(u'.');
        // For "content.get" the key is "content" and the flag true. Once set, the flag stays set,
        // whichever comparison comes first.
        keys[path.first()] = keys.value(path.first()) || path.value(1) == Reference;
    }
}

/// "albumArtist" is "album artist".
QString propertyName(const QString& key)
{
    QString words;
    for (const QChar character : key) {
        // The test of `words` keeps a leading capital from giving a leading space.
        if (character.isUpper() && !words.isEmpty())
            words += u' ';
        words += character.toLower();
    }
    return words;
}

Value valueOf(const Descriptor& property)
{
    if (property.type() == DescriptorType::Enumerator)
        return qint64(property.codeValue().value);
    return property.isMissingValue() ? Value() : property.toValue();
}

} // namespace

QList<ScriptingObject> objectsOf(ScriptingApplication& application, const Value& input)
{
    QList<Descriptor> specifiers;
    if (const auto descriptor = input.as<Descriptor>())
        specifiers = descriptor->toList();
    for (const Value& item : input.isArray() ? input.toList() : QList<Value>()) {
        if (const auto descriptor = item.as<Descriptor>())
            specifiers += descriptor->toList();
    }
    QList<ScriptingObject> objects;
    for (const Descriptor& specifier : specifiers) {
        // Descriptors that are not specifiers are dropped without an error.
        if (specifier.isSpecifier())
            objects.append(application.objectWithSpecifier(specifier));
    }
    return objects;
}

QList<ScriptingObject> filter(const QList<ScriptingObject>& objects, const Predicate& predicate)
{
    QHash<QString, bool> keys;
    collectKeys(predicate, keys);
    QList<ScriptingObject> kept;
    for (const ScriptingObject& object : objects) {
        const ScriptingDictionary& dictionary = object.application()->dictionary();
        Dictionary properties;
        bool isReadable = true;
        for (const auto& [key, isReference] : keys.asKeyValueRange()) {
            const FourCharCode code = dictionary.propertyCode(propertyName(key), object.classCode());
            Error error;
            // A key for which the dictionary has no code gives a null value and no error, so the
            // object is still tested.
            const auto property = code ? object.property(code, &error) : std::nullopt;
            // One failed property rules the object out, so its remaining properties are not asked
            // for.
            if (error) {
                isReadable = false;
                break;
            }
            const Value value = property ? valueOf(*property) : Value();
            // The wrapping lets the path "content.get" find the value under "get" inside
            // "content".
            properties.set(key, isReference ? Value(Dictionary { { Reference, value } }) : value);
        }
        if (isReadable && predicate.evaluate(properties))
            kept.append(object);
    }
    return kept;
}

Value specifiersOf(const QList<ScriptingObject>& objects)
{
    Descriptor list = Descriptor::list();
    for (const ScriptingObject& object : objects)
        list.append(object.qualifiedSpecifier());
    return list;
}

} // namespace kestrune::ScriptedItems
