/*
 * Turns an application, a class of objects and rows of criteria into a script that finds those
 * objects. The parameters hold the rows as plain dictionaries, which are what a run reads; once a
 * view exists, a list of row objects mirrors them by index, and edits have to keep both in step.
 * For a run, the rows become criteria, then "whose" clauses and a place to search, which fill one
 * of the script templates of the application's definition. Choosing another class resets the rows
 * and updates the action's types and name. The definition is guarded by a mutex, while the
 * registry is asked on the main thread.
 */
#include "Engine/BuiltinActions/KTFindItemsAction.h"

#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/BuiltinActions/KTWhoseCriterion.h"
#include "Engine/BuiltinActions/KTWhoseViewItem.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

KT_REGISTER_ACTION(KTFindItemsAction, KTGenericAction)

namespace {

constexpr char FindingNameKey[] = "findingName";
constexpr char WhoseSettingsKey[] = "whoseSettings";
constexpr char FromApplicationKey[] = "fromApplication";

/// Where the objects of a class are, when they are not the application's own.
struct ContainerClause {
    // Follows the class name directly, so it brings its own leading space: "messages" and " of i"
    // make "messages of i".
    QString appended;
    QString templateKey = "find items";
    // Set only for templates that loop over containers and take their kind as a separate argument.
    // Empty means that the template takes no kind.
    QString containerKind;
};

/// Some applications are searched in one container that the script names; the rest in each of their containers in
/// turn, which the template loops over as `i`. Photos are searched in the whole library only when no criterion
/// narrows them.
ContainerClause containerClauseFor(const QString& application, const QString& findingName,
    const std::optional<Dictionary>& element, bool isWholeSelection)
{
    const QString container = element ? (*element)["KTContainer"].toString() : QString();
    // Without a container of its own, the class is searched directly in the application, with the
    // default template.
    if (container.isEmpty() || container == u"application" || application == u"Contacts")
        return {};
    if (application == u"Melvary") {
        if (container == u"playlist")
            return { " of playlist (get name of source 1)" };
        return { container == u"source" ? " of source 1" : "" };
    }
    // With criteria that narrow the search, this application goes on to the loop over containers
    // below.
    if (application == u"Lumisto" && isWholeSelection)
        return { container == u"album" ? " of album \"Library\"" : "" };
    const bool isMessages = application == u"Mail" && findingName == u"messages";
    return { " of i", isMessages ? "find every message item" : "find every item", container };
}

// The templates supply the quotation marks around the name. This keeps only the escaped inside of
// the quoted form.
QString escapedName(const QString& name)
{
    return KTWhoseCriterion::quoted(name).sliced(1).chopped(1);
}

/// What a row tests that does not say where to search; none for a date that is not set, which tests nothing.
std::optional<QString> conditionFor(
    const KTWhoseCriterion& criterion, const QString& application, const QString& className)
{
    if (criterion.isDate())
        return criterion.dateCondition(criterion.property());
    // Mailboxes of that name are in each account, and a message is in one of them whichever it is.
    if (criterion.isContainer() && application == u"Mail" && className == u"message"
        && criterion.property() == u"mailbox")
        return formatString("name of mailbox %@ %@", criterion.qualifier(), criterion.quotedValue());
    // Asked before the general container case below, because a class without such a property can
    // be tested only by membership, with `it` as the object.
    if (criterion.isContainer() && !className.isEmpty() && !criterion.isAnsweredByClass(application, className))
        return criterion.membershipCondition("it", className);
    // The property names both what is compared and the kind of the value: "playlist", "is" and
    // Jazz give `playlist is playlist "Jazz"`.
    if (criterion.isContainer())
        return formatString(
            "%@ %@ %@ %@", criterion.property(), criterion.qualifier(), criterion.property(), criterion.quotedValue());
    return criterion.comparison(criterion.property());
}

/// None when a row cannot be used, as the error then says.
std::optional<QList<KTWhoseCriterion>> criteriaOf(const Array& rows, const Array& properties, Error* error)
{
    QList<KTWhoseCriterion> criteria;
    for (const Value& row : rows) {
        const auto criterion = KTWhoseCriterion::fromSettings(row, properties, error);
        // One unusable row discards them all, so that a search never runs with fewer conditions
        // than the user set.
        if (!criterion)
            return std::nullopt;
        criteria.append(*criterion);
    }
    return criteria;
}

/// The rows' tests, as "whose" and "and" clauses. The first row that names a container says where to search instead,
/// and comes first.
struct Clauses {
    // Empty, or starting with "whose ", so it can follow the class name or the container as it is.
    QString conditions;
    std::optional<KTWhoseCriterion> container;

    QString text() const
    {
        // For the mailbox INBOX and a test of the subject, this gives `of mailbox "INBOX" whose
        // subject contains "Invoice"`.
        return container ? formatString("of %@ %@ %@", container->property(), container->quotedValue(), conditions)
                         : conditions;
    }
};

Clauses clausesFor(const QList<KTWhoseCriterion>& criteria, const QString& application, const QString& className)
{
    Clauses clauses;
    bool isFirstCondition = true;
    for (const KTWhoseCriterion& criterion : criteria) {
        // Only the first container row says where to search. A later one is a condition like the
        // other rows.
        if (!clauses.container && criterion.isContainer()) {
            clauses.container = criterion;
            continue;
        }
        const auto condition = conditionFor(criterion, application, className);
        if (!condition)
            continue;
        // The flag changes only when a condition is written, so a skipped date row at the start
        // does not cost the clause its "whose".
        clauses.conditions += (isFirstCondition ? "whose " : " and ") + *condition;
        isFirstCondition = false;
    }
    return clauses;
}

/// Mail keeps a mailbox of the same name, such as "INBOX", on this computer and in each account, and the user means
/// them all. The script goes through each of them in turn, as `i`.
constexpr char MailboxTemplateKey[] = "find every message item in mailbox";

// True for Mail messages whose place to search is a mailbox row. The caller also checks that the
// definition has the template for it, and otherwise keeps the ordinary "of mailbox" text.
bool searchesEachMailboxNamed(const QString& application, const QString& findingName, const Clauses& clauses)
{
    return application == u"Mail" && findingName == u"messages" && clauses.container
        && clauses.container->property() == u"mailbox";
}

Error refusal(const QString& what, const QString& value)
{
    return KTErrorWithMessage(
        KTLocalized("The criterion cannot be used: %@ \\U201C%@\\U201D is not valid.", what, value));
}

} // namespace

// Creation

void KTFindItemsAction::initWithBundle(const std::shared_ptr<Bundle>& bundle)
{
    // The base class goes first, because the next step reads the action's bundle.
    KTGenericAction::initWithBundle(bundle);
    takeDefinitionFromOwnBundle();
}

void KTFindItemsAction::initWithDefinition(const Dictionary& definition, bool fromArchive)
{
    KTGenericAction::initWithDefinition(definition, fromArchive);
    takeDefinitionFromOwnBundle();
    // The loader runs on the main thread, where the registry may be asked.
    if (!applicationDefinition() && MainThread::isCurrent()) {
        // Reached only when the bundle brought no definition, so a bundle's own one wins over the
        // registry. Away from the main thread the definition stays unset until the view is made.
        if (const QString name = parameters()[FromApplicationKey].toString(); !name.isEmpty())
            setApplicationDefinition(
                KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName(name));
    }
    // As they will be once the view shows the class, so that showing it changes nothing.
    if (const auto element = currentElement())
        takeTypesOfElement(*element);
    updateName();
}

void KTFindItemsAction::takeDefinitionFromOwnBundle()
{
    const auto own = bundle();
    const QString path = own ? own->pathForResource("definition", "plist") : QString();
    // Without the file, whatever definition is already set stays.
    if (!path.isEmpty())
        setApplicationDefinition(KTApplicationDefinition::createWithDefinitionURL(QUrl::fromLocalFile(path)));
}

// The application

std::shared_ptr<KTApplicationDefinition> KTFindItemsAction::applicationDefinition() const
{
    // The copy of the pointer is made under the lock and keeps the definition alive for the
    // caller, even if another thread sets a new one meanwhile.
    const std::lock_guard lock(m_definitionMutex);
    return m_applicationDefinition;
}

void KTFindItemsAction::setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition)
{
    const std::lock_guard lock(m_definitionMutex);
    m_applicationDefinition = std::move(definition);
}

QStringList KTFindItemsAction::applicationNames()
{
    // Collected once and then kept, even when the list is empty. Applications whose definitions
    // have no scripts are left out, as there is no template to fill for them.
    if (!m_applicationNames) {
        m_applicationNames.emplace();
        for (const auto& definition : KTApplicationRegistry::sharedApplicationRegistry().applicationDefinitions()) {
            if (!definition->scripts().isEmpty())
                m_applicationNames->append(definition->applicationName());
        }
    }
    return *m_applicationNames;
}

std::optional<Dictionary> KTFindItemsAction::providesDictionary() const
{
    const auto definition = applicationDefinition();
    // What the definition's scripts provide takes precedence over the type stored in the action.
    if (auto provides = definition ? definition->scripts()["Provides"].asDictionary() : std::nullopt)
        return provides;
    return KTGenericAction::providesDictionary();
}

std::shared_ptr<Bundle> KTFindItemsAction::_applicationDefinitionBundle() const
{
    const auto definition = applicationDefinition();
    return definition ? definition->bundle() : nullptr;
}

// The definition for the first application that the action names, or null when it names none. The
// one already set is used only if it is for that application; otherwise the registry is asked on
// the main thread, since a run may be on another.
std::shared_ptr<KTApplicationDefinition> KTFindItemsAction::definitionForRun()
{
    const QString name = unlocalizedApplications().value(0);
    if (name.isEmpty())
        return nullptr;
    if (auto own = applicationDefinition(); own && own->applicationName() == name)
        return own;
    return MainThread::evaluate(
        [&] { return KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName(name); });
}

// Running

std::shared_ptr<Script> KTFindItemsAction::script()
{
    const auto source = scriptSource();
    if (!source)
        return nullptr;
    auto compiled = std::make_shared<Script>(*source);
    // A script that does not compile is logged and still returned.
    if (Error error; !compiled->compile(&error))
        Log::message("errorInfo = %@", error.details());
    return compiled;
}

Value KTFindItemsAction::runWithInput(const Value& input, Error* error)
{
    // The source is built once beforehand only to learn of an error, because script() passes none
    // on. Missing source without an error goes on to the base class.
    if (Error refused; !scriptSource(&refused) && refused) {
        reportError(error, refused);
        return {};
    }
    return KTGenericAction::runWithInput(input, error);
}

// Builds the text in three steps: the class name, where to search, and the "whose" clauses. These
// then fill the template that the place to search calls for. No source without an error means that
// the application, the class or the template is missing.
std::optional<QString> KTFindItemsAction::scriptSource(Error* error)
{
    const auto definition = definitionForRun();
    const Dictionary parameters = this->parameters();
    const QString findingName = parameters[FindingNameKey].toString();
    if (!definition || findingName.isEmpty())
        return std::nullopt;
    const QString application = definition->applicationName();
    // The class name stands in the script as a bare term and not in quotation marks, so it cannot
    // be escaped and has to be a plain term.
    if (!KTWhoseCriterion::isPlainTerm(findingName)) {
        reportError(error, refusal(KTLocalized("the class"), findingName));
        return std::nullopt;
    }

    // A class that the definition does not list still goes on, with no known properties and no
    // container.
    const auto element = definition->dictionaryForElementName(findingName, "KTPluralName");
    const Array properties = element ? (*element)["KTProperties"].toArray() : Array();
    const auto rows = criteriaRowsForRun(error);
    const auto criteria = rows ? criteriaOf(*rows, properties, error) : std::nullopt;
    if (!criteria)
        return std::nullopt;

    QString elementText = findingName;
    QString whose;
    ContainerClause container;
    std::optional<QString> mailboxName;
    // A single row that narrows nothing, such as a subject that contains an empty text or a date
    // with "any date". The script then has no "whose" at all. The size is tested first, since
    // first() needs a row.
    const bool isWholeSelection = criteria->size() == 1
        && (criteria->first().isDate() ? criteria->first().qualifier() == u"any date"
                                       : criteria->first().hasEmptyValue());
    if (isWholeSelection) {
        container = containerClauseFor(application, findingName, element, true);
    } else if (!criteria->isEmpty()) {
        const Clauses clauses
            = clausesFor(*criteria, application, element ? (*element)["KTName"].toString() : QString());
        // When a row names the container, the clauses already say where to search, so the
        // container clause keeps its defaults and adds nothing.
        whose = clauses.text();
        if (!clauses.container)
            container = containerClauseFor(application, findingName, element, false);
        else if (searchesEachMailboxNamed(application, findingName, clauses)
            && definition->scripts()[MailboxTemplateKey].asString()) {
            // The template loops over the mailboxes of that name itself, so the text keeps only
            // the conditions and refers to each mailbox as `i`. The name goes to the template
            // separately.
            whose = clauses.conditions;
            container = { " of i", MailboxTemplateKey };
            mailboxName = clauses.container->textValue();
        }
    }
    // The kind of container is a bare term in the script too, and is held to the same rule as the
    // class name.
    if (!container.containerKind.isEmpty() && !KTWhoseCriterion::isPlainTerm(container.containerKind)) {
        reportError(error, refusal(KTLocalized("the container"), container.containerKind));
        return std::nullopt;
    }
    // The place has to come before the conditions: "messages", then " of i", then `whose subject
    // contains "Invoice"`.
    elementText += container.appended;
    if (!whose.isEmpty())
        elementText = formatString("%@ %@", elementText, whose);

    const auto scriptTemplate = definition->scripts()[container.templateKey].asString();
    if (!scriptTemplate || definition->scripts().isEmpty())
        return std::nullopt;
    // The order of the arguments has to match the template chosen above: the application first,
    // the text for the objects last, and between them the mailbox name, the container kind or
    // nothing.
    if (mailboxName)
        return formatString(*scriptTemplate, escapedName(application), escapedName(*mailboxName), elementText);
    return container.containerKind.isEmpty()
        ? formatString(*scriptTemplate, escapedName(application), elementText)
        : formatString(*scriptTemplate, escapedName(application), container.containerKind, elementText);
}

// Classes of objects

void KTFindItemsAction::setFindingNames(const QStringList& names)
{
    // Held until the end of the scope, so that the assignment happens within the announced change.
    const auto change = changing("findingNames");
    m_findingNames = names;
}

QString KTFindItemsAction::titleForFindingName(const QString& name) const
{
    const auto bundle = _applicationDefinitionBundle();
    const QString title = bundle ? bundle->localizedString(name, {}, name) : name;
    // Falls back to the name itself when there is no translation, so a title is empty only for an
    // empty name.
    return title.isEmpty() ? name : title;
}

std::optional<Array> KTFindItemsAction::criteriaRowsForRun(Error* error) const
{
    const Value stored = parameters()[WhoseSettingsKey];
    const auto rows = stored.asArray();
    if (rows && !rows->isEmpty())
        return *rows;
    // Settings that are no array cannot be read; an empty array means that no criteria are set.
    // Either stops the run, so neither is taken as a search for everything.
    reportError(error,
        KTErrorWithMessage(rows ? KTLocalized("The action \\U201C%@\\U201D has no criteria.", name())
                                : KTLocalized("The criteria of the action \\U201C%@\\U201D cannot be read.", name())));
    return std::nullopt;
}

Array KTFindItemsAction::whoseSettings() const
{
    return parameters()[WhoseSettingsKey].toArray();
}

std::optional<Dictionary> KTFindItemsAction::currentElement() const
{
    const auto definition = applicationDefinition();
    // None without a definition, or when the chosen class is not in it.
    return definition ? _elementOfElements(definition->elements(), findingName(), "KTPluralName") : std::nullopt;
}

QStringList KTFindItemsAction::_elementNamesFromElements(const Array& elements, const QString& key)
{
    QStringList names;
    for (const Value& element : elements) {
        // An element without a text under the key is left out, so positions in the result need not
        // match those in the elements.
        if (const auto name = element[key].asString())
            names.append(*name);
    }
    return names;
}

std::optional<Dictionary> KTFindItemsAction::_elementOfElements(
    const Array& elements, const QString& name, const QString& key)
{
    // The first element with that name wins.
    for (const Value& element : elements) {
        if (element[key] == name)
            return element.asDictionary();
    }
    return std::nullopt;
}

// The settings of a new row. It starts with the first property of the chosen class, and the
// action's "comparisonProperty" and "comparisonOperator" override the property and the qualifier.
Dictionary KTFindItemsAction::_defaultSettings() const
{
    const Dictionary parameters = this->parameters();
    const Value firstProperty = currentElement().value_or(Dictionary())["KTProperties"].toArray().firstObject();
    const QString type = firstProperty["KTType"].toString();
    QString property = firstProperty["KTName"].toString();
    if (parameters.containsKey("comparisonProperty"))
        property = parameters["comparisonProperty"].toString();

    // With no known class and no overrides, the row reads "name", "contains" and an empty value.
    Dictionary settings {
        { "property", property.isEmpty() ? "name" : property },
        { "qualifier", parameters.value("comparisonOperator", "contains") },
        { "type", type },
    };
    // A date starts out empty like a row of unknown type; other types get the fresh value that a
    // row of that type starts with.
    settings.set("value", type.isEmpty() || type == u"date" ? Value("") : KTWhoseViewItem::freshValueForType(type));
    return settings;
}

std::optional<Dictionary> KTFindItemsAction::_settingsAtIndex(qsizetype index) const
{
    const Array settings = whoseSettings();
    // None for an index outside the rows, or for a row that is not a dictionary.
    return index >= 0 && index < settings.size() ? settings[index].asDictionary() : std::nullopt;
}

void KTFindItemsAction::_insertSettings(const Dictionary& settings, qsizetype index)
{
    // The array is a handle to the rows in the parameters, so inserting into it changes the stored
    // settings without setting them again. An index equal to the size appends.
    auto stored = parameters()[WhoseSettingsKey].asArray();
    if (stored && index >= 0 && index <= stored->size())
        stored->insert(index, settings);
}

void KTFindItemsAction::_addSettings(const Dictionary& settings)
{
    if (auto stored = parameters()[WhoseSettingsKey].asArray())
        stored->append(settings);
}

// Rows

Value KTFindItemsAction::valueForKey(const QString& key) const
{
    // The members are offered here by key along with whatever the base class knows; the rows are
    // copied into a new array at each call.
    if (key == u"findingNames")
        return Array(m_findingNames);
    if (key == u"whoseItems") {
        Array items;
        for (const auto& item : m_whoseItems)
            items.append(item);
        return items;
    }
    return KTGenericAction::valueForKey(key);
}

void KTFindItemsAction::setWhoseItems(WhoseItems items)
{
    // The row list is replaced as a whole through this method, so that no change to it goes
    // unannounced.
    const auto change = changing("whoseItems");
    m_whoseItems = std::move(items);
}

std::unique_ptr<KTActionSettingsView> KTFindItemsAction::createView()
{
    auto view = KTGenericAction::createView();
    // Rows are made only when there is a view to show them; without one the stored settings are
    // enough to run.
    if (view)
        awakeFromNib();
    return view;
}

// Completes the parameters with a class and a first row where they are missing, then builds the
// rows from them. The steps depend on each other: the definition gives the classes, the class
// gives the default row, and the rows come last.
void KTFindItemsAction::awakeFromNib()
{
    // Tried again here, since the definition may not have been found when the action was created.
    if (!applicationDefinition()) {
        if (const QString name = parameters()[FromApplicationKey].toString(); !name.isEmpty())
            setApplicationDefinition(
                KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName(name));
    }
    const auto definition = applicationDefinition();
    const QStringList findingNames
        = definition ? _elementNamesFromElements(definition->elements(), "KTPluralName") : QStringList();
    // The class comes first, so that a new row names a property of it, as "subject" for messages.
    if (!findingNames.isEmpty() && !parameters().containsKey(FindingNameKey))
        parameters().set(FindingNameKey, findingNames.first());
    // Only a missing key gets a default row; an empty list that was stored stays empty.
    if (!parameters().containsKey(WhoseSettingsKey)) {
        parameters().set(WhoseSettingsKey, Array());
        _addSettings(_defaultSettings());
    }

    // Set before the rows are inserted, because _insertWhoseItemAtIndex does nothing until then.
    m_isAwake = true;
    // Clears rows left from an earlier view, which would otherwise appear twice.
    setWhoseItems({});
    const Array settings = whoseSettings();
    for (qsizetype index = 0; index < settings.size(); ++index)
        _insertWhoseItemAtIndex(index, settings[index].toDictionary());

    if (definition) {
        setFindingNames(findingNames);
        // Called without a choice, so it shows the stored class and keeps its rows.
        if (!m_findingNames.isEmpty())
            changeFindingType();
    }
    // Happens when there is no definition or it lists no classes. The rows then go back to a
    // single default one.
    if (!parameters().containsKey(FindingNameKey))
        _removeAllWhoseItems();
    NotificationCenter::post(KTActionChangedApplication);
}

// With a choice, stores the new class and starts its rows afresh. Without one, brings the rows,
// types and name in line with the stored class and does not report the parameters as changed.
void KTFindItemsAction::changeFindingType(const std::optional<QString>& chosen)
{
    if (chosen && !chosen->isEmpty())
        parameters().set(FindingNameKey, *chosen);
    const QString name = findingName();
    const auto definition = applicationDefinition();

    bool didChangeTypes = false;
    if (const auto element = name.isEmpty() ? std::nullopt : currentElement()) {
        // The old rows name properties of the previous class, so a choice replaces them with one
        // default row. This has to follow the storing of the class, from which the default is
        // made.
        if (chosen)
            _removeAllWhoseItems();
        // Reads the stored settings again after a possible reset, so the first row shows what the
        // parameters now hold.
        _setPropertiesAndSettingsOfWhoseItemAtIndex(
            (*element)["KTProperties"].toArray(), _settingsAtIndex(0).value_or(Dictionary()), 0);
        didChangeTypes = takeTypesOfElement(*element);
    }
    if (!name.isEmpty()) {
        updateNameForApplication(
            definition ? definition->localizedApplicationName() : parameters()[FromApplicationKey].toString(), name);
    }
    // Showing the stored class changes nothing that the document would have to save.
    if (const auto owner = workflow(); owner && (chosen || didChangeTypes)) {
        // Both types are announced, even when only one of them differs.
        owner->actionDidChangeInputType(sharedFrom(this));
        owner->actionDidChangeOutputType(sharedFrom(this));
    }
    if (chosen)
        parametersChanged();
}

// Takes over the types that the class accepts and provides, and tells whether either differed. A
// type that the class does not state stays as it is.
bool KTFindItemsAction::takeTypesOfElement(const Dictionary& element)
{
    bool didChange = false;
    if (const auto accepts = element["KTAccepts"].asDictionary()) {
        const std::optional<Dictionary> present = acceptsDictionary();
        // Copied deeply, because the next line changes it and the definition's own dictionary must
        // stay as it is.
        Dictionary taken = accepts->deepCopy();
        // Whether the input is optional belongs to the action and not to the class. It is carried
        // over before comparing, so that it neither gets lost nor counts as a change by itself.
        taken.set(KTTypeKey::Optional, present ? (*present)[KTTypeKey::Optional] : Value());
        if (Value(taken) != Value(present)) {
            setAcceptsDictionary(taken);
            didChange = true;
        }
    }
    if (const auto provides = element["KTProvides"].asDictionary()) {
        // Compared with the base class's answer, because the override here may answer with the
        // definition's "Provides" and hide what is stored.
        if (Value(*provides) != Value(KTGenericAction::providesDictionary())) {
            setProvidesDictionary(provides->deepCopy());
            didChange = true;
        }
    }
    return didChange;
}

void KTFindItemsAction::_insertWhoseItemAtIndex(qsizetype index, const Dictionary& settings)
{
    // Before the view exists there are no rows to keep; the stored settings are changed separately
    // by the callers.
    if (!m_isAwake)
        return;
    const auto definition = applicationDefinition();
    const Array properties = currentElement().value_or(Dictionary())["KTProperties"].toArray();
    const auto item = std::make_shared<KTWhoseViewItem>(properties, settings, definition);
    item->setBundle(definition ? definition->bundle() : nullptr);
    // The action owns the row and the row owns this handler, so a strong pointer would keep both
    // alive for good.
    item->setEditHandler([weakSelf = weakFrom(this)] {
        if (const auto self = weakSelf.lock())
            self->parametersChanged();
    });
    WhoseItems items = m_whoseItems;
    // A negative index or one past the end appends: with three rows, -1 inserts at 3.
    items.insert(index < 0 || index > items.size() ? items.size() : index, item);
    setWhoseItems(std::move(items));
}

void KTFindItemsAction::_removeWhoseItemAtIndex(qsizetype index)
{
    // The row and its stored settings are checked separately, so the settings are removed even
    // when no rows are shown.
    if (m_isAwake && index >= 0 && index < m_whoseItems.size()) {
        WhoseItems items = m_whoseItems;
        items.removeAt(index);
        setWhoseItems(std::move(items));
    }
    if (auto stored = parameters()[WhoseSettingsKey].asArray(); stored && index >= 0 && index < stored->size())
        stored->removeAt(index);
}

// Leaves one default row rather than none, both in the parameters and on show.
void KTFindItemsAction::_removeAllWhoseItems()
{
    // An existing array is emptied in place; anything else under the key is replaced by a new one.
    if (auto stored = parameters()[WhoseSettingsKey].asArray())
        stored->clear();
    else
        parameters().set(WhoseSettingsKey, Array());
    setWhoseItems({});
    // The same dictionary goes to the parameters and to the row, so that what the row edits is
    // what the action has stored.
    const Dictionary settings = _defaultSettings();
    _addSettings(settings);
    _insertWhoseItemAtIndex(-1, settings);
}

void KTFindItemsAction::_setPropertiesAndSettingsOfWhoseItemAtIndex(
    const Array& properties, const Dictionary& settings, qsizetype index)
{
    // Does nothing for a row that is not there, as when the stored list was empty.
    if (index < 0 || index >= m_whoseItems.size())
        return;
    m_whoseItems[index]->setProperties(properties);
    m_whoseItems[index]->setSettings(settings);
}

// Adds a default row below the clicked one, or at the end when none was clicked or it is no longer
// in the list.
void KTFindItemsAction::addWhoseItem(const std::shared_ptr<KTWhoseViewItem>& clicked)
{
    const Dictionary settings = _defaultSettings();
    const qsizetype row = clicked ? m_whoseItems.indexOf(clicked) : -1;
    if (row >= 0) {
        // Settings and row have to go in at the same position, since later edits find one by the
        // index of the other. A click on the first row puts both at index 1.
        _insertSettings(settings, row + 1);
        _insertWhoseItemAtIndex(row + 1, settings);
    } else {
        _addSettings(settings);
        _insertWhoseItemAtIndex(-1, settings);
    }
    parametersChanged();
}

void KTFindItemsAction::removeWhoseItem(const std::shared_ptr<KTWhoseViewItem>& clicked)
{
    // The last remaining row cannot be removed, because a run refuses an action without criteria.
    if (m_whoseItems.size() < 2)
        return;
    const qsizetype row = clicked ? m_whoseItems.indexOf(clicked) : -1;
    // Without a clicked row the last one goes: with three rows, that is index 2.
    _removeWhoseItemAtIndex(row >= 0 ? row : m_whoseItems.size() - 1);
    parametersChanged();
}

// Rebuilds the rows after the parameters were replaced from outside. Before the view exists there
// are none to rebuild.
void KTFindItemsAction::parametersUpdated()
{
    KTGenericAction::parametersUpdated();
    if (!m_isAwake)
        return;
    // The rows would go on editing the dictionaries that were replaced.
    setWhoseItems({});
    const Array settings = whoseSettings();
    for (qsizetype index = 0; index < settings.size(); ++index)
        _insertWhoseItemAtIndex(index, settings[index].toDictionary());
}

// The name

void KTFindItemsAction::updateNameForApplication(const QString& application, const QString& findingName)
{
    // Both names have to be known for the full form; if either is empty, the shorter name shows
    // the application alone.
    if (!findingName.isEmpty() && !application.isEmpty())
        setName(KTLocalized("Find %@ in %@", titleForFindingName(findingName), application));
    else
        setName(KTLocalized("Find %@ Items", application));
}

void KTFindItemsAction::updateName()
{
    const auto definition = applicationDefinition();
    // Without a definition, the name stored in the parameters stands in for the localized one.
    const QString application
        = definition ? definition->localizedApplicationName() : parameters()[FromApplicationKey].toString();
    // A saved action keeps the name that it was saved with, and its document stays unchanged when the view opens.
    updateNameForApplication(application, currentElement() ? findingName() : QString());
}

} // namespace kestrune
