/*
 * Holds one editable row of find criteria and keeps its settings, qualifier list, value list and
 * kind of editor in step. Changes to the properties, the settings or the chosen property run
 * through changeProperty, which settles the type and qualifier and then has refresh choose the
 * editor and fill its names. For a container property those names come from a script sent to the
 * application. State is changed within a changing() scope for the key concerned, and valueForKey
 * offers the same state to bound controls. The edit handler runs for the user's edits, not when
 * the row is loaded.
 */
#include "Engine/BuiltinActions/KTWhoseViewItem.h"

#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/BuiltinActions/KTWhoseCriterion.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/Scripting/Script.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

namespace {

// Each unit is 1024 times the one before. sizeUnits lists the names in this order and
// bytesInSizeUnit matches them exactly, so "kb" is not found.
constexpr std::pair<const char*, qint64> sizeUnitTable[] = {
    { "bytes", 1 },
    { "KB", qint64(1) << 10 },
    { "MB", qint64(1) << 20 },
    { "GB", qint64(1) << 30 },
};

/// The date qualifiers that compare with a day that the user picks.
bool comparesWithPickedDay(const QString& qualifier)
{
    return qualifier == u"is equal to" || qualifier == u"before" || qualifier == u"after";
}

/// The mail application keeps mailboxes in each account and at its top level.
constexpr const char* mailboxScript[] = {
    "tell application \"%@\"",
    "\tset theMailboxes to {}",
    "\trepeat with i from 1 to count of accounts",
    "\t\tset theMailboxes to (theMailboxes & (name of mailbox of item i of accounts))",
    "\tend repeat",
    "\tset theMailboxes to (theMailboxes & (name of every mailbox))",
    "\treturn theMailboxes",
    "end tell",
};

// No line break follows the last line. The joined text still holds its %@, which containerNames
// fills in.
QString joinedLines(std::span<const char* const> lines)
{
    QStringList joined;
    for (const char* line : lines)
        joined.append(line);
    return joined.join(u'\n');
}

QStringList namesOf(const Array& properties)
{
    QStringList names;
    for (const Value& property : properties) {
        if (const auto name = property["KTName"].asString())
            names.append(*name);
    }
    return names;
}

/// Whether the editor of the type can show the value. The pop-ups choose among their own names.
bool suitsType(const Value& value, const QString& type)
{
    // Text that parses as a number suits the numeric types, so "12" survives a change from text to
    // number while "abc" or an empty text does not.
    if (type == u"number" || type == u"data size" || type == u"rating") {
        bool isNumber = value.isInteger() || value.isReal();
        if (!isNumber)
            value.toString().trimmed().toDouble(&isNumber);
        return isNumber;
    }
    // A date must be a real date value, and for the remaining types anything but nil will do.
    // showValueNames later corrects a pop-up's value that is not among its names.
    return type == u"date" ? value.isDate() : !value.isNil();
}

QString escapedName(const QString& name)
{
    // The script templates already have quotes around the name, so the outer pair is cut off and
    // only the escapes stay: a"b becomes a\"b.
    return KTWhoseCriterion::quoted(name).sliced(1).chopped(1);
}

} // namespace

// The bundle is taken from the member, since the parameter has been moved from by then. The
// properties and their names must be set before changeProperty, which reads both.
KTWhoseViewItem::KTWhoseViewItem(
    const Array& properties, const Dictionary& settings, std::shared_ptr<KTApplicationDefinition> applicationDefinition)
    : m_settings(settings)
    , m_applicationDefinition(std::move(applicationDefinition))
    , m_bundle(m_applicationDefinition ? m_applicationDefinition->bundle() : nullptr)
{
    // One refresh, which for a container asks the application.
    m_properties = properties;
    m_propertyNames = namesOf(properties);
    changeProperty();
}

Value KTWhoseViewItem::valueForKey(const QString& key) const
{
    if (key == u"properties")
        return m_properties;
    if (key == u"settings")
        return m_settings;
    if (key == u"propertyNames")
        return Array(m_propertyNames);
    if (key == u"qualifierNames")
        return Array(m_qualifierNames);
    if (key == u"valueNames")
        return Array(m_valueNames);
    if (key == u"valueEditor")
        return static_cast<qint64>(m_valueEditor);
    if (key == u"isLoadingValues")
        return m_isLoadingValues;
    return Object::valueForKey(key);
}

void KTWhoseViewItem::setProperties(const Array& properties)
{
    {
        // The inner scope ends this change before the names and the rest of the row are worked out
        // from the new properties.
        const auto change = changing("properties");
        m_properties = properties;
    }
    // The names must be renewed before changeProperty, which falls back on the first of them when
    // the row stores no property.
    setPropertyNames(namesOf(properties));
    changeProperty();
}

void KTWhoseViewItem::setSettings(const Dictionary& settings)
{
    {
        const auto change = changing("settings");
        m_settings = settings;
    }
    changeProperty();
}

void KTWhoseViewItem::setPropertyNames(const QStringList& names)
{
    const auto change = changing("propertyNames");
    m_propertyNames = names;
}

void KTWhoseViewItem::setQualifierNames(const QStringList& names)
{
    const auto change = changing("qualifierNames");
    m_qualifierNames = names;
}

void KTWhoseViewItem::setValueNames(const QStringList& names)
{
    const auto change = changing("valueNames");
    m_valueNames = names;
}

QString KTWhoseViewItem::titleForName(const QString& name) const
{
    if (!m_bundle)
        return name;
    // The marker stands for "no title found". Passing the name itself would not tell a name
    // without a title from one whose title is the same. Without a bundle the name is shown as it
    // is, and nothing is logged.
    static const QString missing = QStringLiteral("\x01");
    QString title = m_bundle->localizedString(name, {}, missing);
    if (title != missing && !title.isEmpty())
        return title;
    Log::message("name = %@ was not found", name);
    return name;
}

QString KTWhoseViewItem::toolTipForName(const QString& name) const
{
    const auto property = _propertyWithName(name);
    return property ? (*property)["tooltip"].toString() : QString();
}

QString KTWhoseViewItem::titleForQualifier(const QString& qualifier)
{
    return _KTKestruneFrameworkString("KTQualifiers", qualifier);
}

Dictionary KTWhoseViewItem::_qualifiers()
{
    // Read once, on first use, and kept for the life of the process. If the file is not found, the
    // table stays empty, and KTWhoseCriterion then refuses every qualifier.
    static const Dictionary table = [] {
        const auto library = _KTKestruneFrameworkBundle();
        const QString path = library ? library->pathForResource("KTQualifiers", "dict") : QString();
        return path.isEmpty() ? Dictionary() : PropertyList::readFile(path).toDictionary();
    }();
    return table;
}

QStringList KTWhoseViewItem::_qualifiersNamesForType(const QString& type)
{
    return _qualifiers()[type].toStringList();
}

const QStringList& KTWhoseViewItem::sizeUnits()
{
    static const QStringList units = [] {
        QStringList names;
        for (const auto& [name, bytes] : sizeUnitTable)
            names.append(name);
        return names;
    }();
    return units;
}

std::optional<qint64> KTWhoseViewItem::bytesInSizeUnit(const QString& unit)
{
    for (const auto& [name, bytes] : sizeUnitTable) {
        if (unit == QLatin1String(name))
            return bytes;
    }
    return std::nullopt;
}

// Gives the value that a row starts with when its type changes. Booleans, enumerations and
// containers get the empty text, which is not among their names, so showValueNames replaces it
// with the first name as soon as there is one.
Value KTWhoseViewItem::freshValueForType(const QString& type)
{
    if (type == u"data size" || type == u"number")
        return 0;
    if (type == u"rating")
        return 5.0;
    if (type == u"date")
        return Clock::current()->now();
    return "";
}

std::optional<Dictionary> KTWhoseViewItem::_propertyWithName(const QString& name) const
{
    // A null name finds nothing, and of two properties with the same name the first counts.
    for (const Value& property : name.isNull() ? Array() : m_properties) {
        if (property["KTName"] == name)
            return property.asDictionary();
    }
    return std::nullopt;
}

// Brings the row in line with its property. With a choice from the user, it stores the property
// and resets the value; without one, it follows what the settings already hold and replaces the
// value only if it does not suit the type. For example, a row stored as "string" with "abc", whose
// property is now "number", becomes a number row with 0, while "12" is kept.
void KTWhoseViewItem::changeProperty(const std::optional<QString>& chosen)
{
    const auto change = changing("settings");
    const QString name = chosen ? *chosen : m_settings["property"].toString();
    // Without a stored property, the first is shown but not stored.
    const QString shown = name.isEmpty() ? m_propertyNames.value(0) : name;
    const auto property = _propertyWithName(shown);
    const QString type = property ? (*property)["KTType"].toString() : QString();
    if (chosen) {
        m_settings.set("property", name);
        // The unit was that of another value.
        if (type != u"data size")
            m_settings.remove("sizeValue");
    }
    if (!type.isEmpty() && chosen) {
        m_settings.set("type", type);
        m_settings.set("value", freshValueForType(type));
    } else if (!type.isEmpty() && !name.isEmpty() && m_settings["type"].toString() != type) {
        // A row follows its property, also when the type that it stored has become another. It keeps a value that
        // suits the type.
        m_settings.set("type", type);
        if (!suitsType(m_settings["value"], type))
            m_settings.set("value", freshValueForType(type));
    }
    // Without a known type there is nothing to choose an editor by, so the qualifier names, the
    // value names and the editor stay as they were.
    if (type.isEmpty())
        return;

    setQualifierNames(_qualifiersNamesForType(type));
    // A qualifier that the new type does not have gives way to the type's first one. When the type
    // has no qualifiers at all, the stored one is kept.
    if (!m_qualifierNames.contains(m_settings["qualifier"].toString()) && !m_qualifierNames.isEmpty())
        m_settings.set("qualifier", m_qualifierNames.first());
    // Comes after the qualifier is settled, because a date's editor depends on it. It uses the
    // shown name, so that a row without a stored property still gets an editor.
    refresh(shown, type);
    if (chosen)
        edited();
}

// Chooses the editor for the type and, for pop-ups, the names to choose from. A type that is not
// listed gets the text editor. A date has an editor only for qualifiers that compare with a picked
// day, as "today" needs no value.
void KTWhoseViewItem::refresh(const QString& propertyName, const QString& type)
{
    const QString qualifier = m_settings["qualifier"].toString();
    ValueEditor editor = ValueEditor::Text;
    QStringList names;
    if (type == u"boolean") {
        editor = ValueEditor::PopUp;
        names = { "true", "false" };
    } else if (type == u"enumeration") {
        editor = ValueEditor::PopUp;
        names = _propertyWithName(propertyName).value_or(Dictionary())["enumeration"].toStringList();
    } else if (type == u"container") {
        editor = ValueEditor::PopUp;
    } else if (type == u"date") {
        editor = comparesWithPickedDay(qualifier) ? ValueEditor::Date : ValueEditor::None;
    } else if (type == u"rating") {
        editor = ValueEditor::Rating;
    } else if (type == u"number") {
        editor = ValueEditor::Number;
    } else if (type == u"data size") {
        editor = ValueEditor::DataSize;
    }

    {
        const auto change = changing("valueEditor");
        m_valueEditor = editor;
    }
    // Asked only after the editor has been announced, since the script has to wait for the
    // application and the pop-up can show that it is loading.
    if (type == u"container")
        names = containerNames(propertyName);
    if (editor == ValueEditor::PopUp)
        showValueNames(names);
}

void KTWhoseViewItem::showValueNames(const QStringList& names)
{
    // A value that is not on offer gives way to the first name. An empty list leaves it alone, so
    // a stored container outlives a failed query.
    if (!names.contains(m_settings["value"].toString()) && !names.isEmpty())
        m_settings.set("value", names.first());
    setValueNames(names);
}

QStringList KTWhoseViewItem::containerNames(const QString& property)
{
    // Without a definition the name is empty, and no script is run.
    const QString application = m_applicationDefinition ? m_applicationDefinition->applicationName() : QString();
    // A name that is not a plain term would be script of its own.
    if (application.isEmpty() || !KTWhoseCriterion::isPlainTerm(property))
        return {};

    // The application's name goes between quotes and is escaped; the property is bare script,
    // which is why it had to pass isPlainTerm. For "playlist", the second form ends in: to get
    // name of every playlist.
    const QString source = application == u"Mail" && property == u"mailbox"
        ? formatString(joinedLines(mailboxScript), escapedName(application))
        : formatString("tell application \"%@\" to get name of every %@", escapedName(application), property);
    {
        const auto change = changing("isLoadingValues");
        m_isLoadingValues = true;
    }
    Error error;
    // The script runs on the main thread and this call waits for its result, so the lambda may
    // refer to the local source and error.
    const auto result = MainThread::evaluate([&] { return Script(source).execute(&error); });
    {
        const auto change = changing("isLoadingValues");
        // Reset before the result is looked at, so that a failure does not leave the row marked as
        // loading.
        m_isLoadingValues = false;
    }
    if (error || !result) {
        Log::message("The names of every %@ of %@ could not be had: %@", property, application, error.description());
        return {};
    }
    // Each account has its own "INBOX", and a criterion names a mailbox by its name alone.
    QStringList names = result->toValue().toStringList();
    // Only the first of several equal names is kept, in the order in which the application gave
    // them.
    names.removeDuplicates();
    return names;
}

void KTWhoseViewItem::changeQualifier(const std::optional<QString>& chosen)
{
    const auto change = changing("settings");
    if (chosen && !chosen->isEmpty())
        m_settings.set("qualifier", *chosen);
    // Only a date's editor depends on the qualifier: going from "today" to "before" brings up the
    // date editor, and going back hides it. The stored value is untouched, so a picked day is
    // still there afterwards.
    if (m_settings["type"].toString() == u"date") {
        const auto editorChange = changing("valueEditor");
        m_valueEditor
            = comparesWithPickedDay(m_settings["qualifier"].toString()) ? ValueEditor::Date : ValueEditor::None;
    }
    if (chosen)
        edited();
}

void KTWhoseViewItem::changeValue(const std::optional<QString>& chosen)
{
    // No choice or an empty one leaves the value as it is and does not count as an edit.
    if (!chosen || chosen->isEmpty())
        return;
    const auto change = changing("settings");
    m_settings.set("value", *chosen);
    edited();
}

void KTWhoseViewItem::changeSizeUnit(const QString& unit)
{
    if (unit.isEmpty())
        return;
    const auto change = changing("settings");
    // Only the unit changes and the number stays: 5 with "KB" switched to "MB" means 5 MB, not the
    // same size converted.
    m_settings.set("sizeValue", unit);
    edited();
}

void KTWhoseViewItem::setValue(const Value& value)
{
    // Takes the value as given, an empty text included, unlike changeValue. It is not compared
    // with the type here; KTWhoseCriterion checks it when the row is made into script.
    const auto change = changing("settings");
    m_settings.set("value", value);
    edited();
}

void KTWhoseViewItem::edited()
{
    // Callers store the change before they come here, so the handler finds the new settings in
    // place. The handler is optional.
    if (m_editHandler)
        m_editHandler();
}

} // namespace kestrune
