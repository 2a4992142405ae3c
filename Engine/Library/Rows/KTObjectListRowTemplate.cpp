/*
 * Builds a predicate on an object's name from a pop-up of names fetched from a scriptable
 * application. The controls are made lazily: templateViews() fills m_views, and setPredicate() and
 * predicateWithSubpredicates() call it before they index the list. Only the application's
 * identifier and the class name are archived, so a restored row fetches its names again.
 */
#include "Engine/Library/Rows/KTObjectListRowTemplate.h"

#include "Platform/Objects/Archive.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Scripting/Codes.h"
#include "Platform/System/Bundle.h"

namespace kestrune {
namespace {

QString capitalized(const QString& text)
{
    QStringList words = text.toLower().split(u' ');
    for (QString& word : words)
        word = word.left(1).toUpper() + word.mid(1);
    return words.join(u' ');
}

} // namespace

KTObjectListRowTemplate::KTObjectListRowTemplate(std::shared_ptr<ScriptingApplication> application, QString objectName)
    : m_application(std::move(application))
    , m_objectName(std::move(objectName))
{
}

std::shared_ptr<RowTemplate> KTObjectListRowTemplate::copy() const
{
    // Built from the two constructor arguments rather than copied, so the new row starts with no
    // controls.
    return std::make_shared<KTObjectListRowTemplate>(m_application, m_objectName);
}

QList<RowControl>& KTObjectListRowTemplate::templateViews()
{
    // Filled once, then reused. With no application or class name the list stays empty, and the
    // methods that index it return early.
    if (m_views.isEmpty() && m_application && !m_objectName.isEmpty()) {
        m_views = { RowControl::title(capitalized(m_objectName)),
            operatorPopUp({ PredicateOperator::Equal, PredicateOperator::NotEqual }), RowControl::popUp(fetchNames()) };
    }
    return m_views;
}

QList<RowControl::Item> KTObjectListRowTemplate::fetchNames() const
{
    const ScriptingDictionary::Class* objectClass = m_application->dictionary().classNamed(m_objectName);
    // A class missing from the dictionary, like a failed listing below, gives an empty pop-up
    // rather than a row without controls.
    if (!objectClass)
        return {};
    QList<RowControl::Item> items;
    for (const ScriptingObject& object :
        m_application->root().elements(objectClass->code).value_or(QList<ScriptingObject>())) {
        // An object whose name is not a string is left out. Equal names are each listed.
        if (const auto name = object.propertyValue(PropertyCode::Name).asString())
            items.append({ *name, *name });
    }
    std::ranges::sort(items, {}, &RowControl::Item::title);
    return items;
}

double KTObjectListRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    // For the class "Playlist" the row claims comparisons whose key path is "playlist.name",
    // whatever their operator.
    return predicate.asComparison() && predicate.asComparison()->keyPath() == keyPath();
}

void KTObjectListRowTemplate::setPredicate(const Predicate& predicate)
{
    const Comparison* comparison = predicate.asComparison();
    if (templateViews().isEmpty() || !comparison)
        return;
    m_views[1].selectValue(int(comparison->type));
    // An object that the application no longer has, or that it cannot list now, is still what the criterion was
    // stored with; showing another in its place would change the criterion without the user's doing.
    RowControl& names = m_views[2];
    const Value& name = comparison->constantValue();
    if (names.indexOfValue(name) < 0 && name.isString())
        names.items.append({ name.toString(), name });
    names.selectValue(name);
}

std::optional<Predicate> KTObjectListRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    // With no name selected there is nothing to compare with, so no predicate results.
    if (templateViews().isEmpty() || m_views[2].selectedIndex < 0)
        return {};
    return Comparison { .left = Expression::forKeyPath(keyPath()),
        .type = m_views[1].selected<PredicateOperator>(),
        .right = Expression::forConstant(m_views[2].selectedValue()),
        .mark = KTElementComparisonPredicate };
}

Value KTObjectListRowTemplate::archivedState() const
{
    return Dictionary { { "objectName", m_objectName },
        { "application", m_application ? Value(m_application->bundle()->identifier()) : Value() } };
}

Value KTObjectListRowTemplate::fromArchivedState(const Value& state)
{
    // Without an identifier the row gets a null application, and so has no controls.
    const auto identifier = state["application"].asString();
    return std::make_shared<KTObjectListRowTemplate>(
        identifier ? ScriptingApplication::withBundleIdentifier(*identifier) : nullptr, state["objectName"].toString());
}

KT_REGISTER_ARCHIVED_TYPE(KTObjectListRowTemplate)

} // namespace kestrune
