/*
 * Keeps a list of scripting objects, each stored as a display name with an archived specifier, and
 * appends them to the input when run. Drops are unarchived, limited to this application's objects
 * and named before they enter the list. Subclasses whose pasteboard holds something else replace
 * the reading step and can still use the shared naming step.
 */
#include "Bundles/Actions/Support/ObjectListAction.h"

#include "Engine/Core/KTDescriptorPresentation.h"
#include "Platform/Scripting/Bridge/Specifiers.h"
#include "Platform/System/Pasteboard.h"

namespace kestrune {

namespace {

constexpr char ObjectsParameter[] = "objects";

std::optional<Descriptor> objectOfItem(const Value& item)
{
    const auto object = Descriptor::fromArchivedState(item["object"]).as<Descriptor>();
    // An item whose archive is missing, unreadable or not a specifier counts as having no object;
    // a run skips it and it gets no icon.
    return object && object->isSpecifier() ? object : std::nullopt;
}

QList<Descriptor> descriptorsIn(const Value& value)
{
    // A null descriptor means no input at all, not one item.
    if (const auto descriptor = value.as<Descriptor>())
        return descriptor->isNull() ? QList<Descriptor>() : descriptor->toList();
    QList<Descriptor> descriptors;
    for (const Value& item : value.toList())
        descriptors.append(Descriptor::fromValue(item));
    return descriptors;
}

} // namespace

ObjectListAction::ObjectListAction(QString application, QStringList pasteboardTypes)
    : ListAction(ObjectsParameter)
    , m_application(std::move(application))
    , m_pasteboardTypes(std::move(pasteboardTypes))
{
}

Value ObjectListAction::runWithInput(const Value& input, Error*)
{
    // The input comes first, then the stored objects in list order.
    Descriptor output = Descriptor::list(descriptorsIn(input));
    for (const Value& item : parameters()[ObjectsParameter].toList()) {
        if (const auto object = objectOfItem(item))
            output.append(*object);
    }
    return output;
}

Array ObjectListAction::itemsFromPasteboard(const QMimeData& pasteboard, const QStringList& types)
{
    // One available type is picked and read; what the drop holds under other types is ignored.
    const QString type = Pasteboard::availableType(pasteboard, types);
    QList<Descriptor> objects;
    for (const Value& archived : Pasteboard::propertyList(pasteboard, type).toList()) {
        if (const auto object = Descriptor::fromArchivedState(archived).as<Descriptor>())
            objects.append(*object);
    }
    return itemsForObjects(objects);
}

Array ObjectListAction::itemsForObjects(const QList<Descriptor>& specifiers) const
{
    Array items;
    for (const Descriptor& specifier : specifiers) {
        if (!specifier.isSpecifier())
            continue;
        // An object that names no application is taken for one of this application.
        const QString named = SpecifierPath::of(specifier).application;
        // For "Mail", an object that names "mail" passes and one that names "Melvary" is left out.
        if (!named.isEmpty() && named.compare(m_application, Qt::CaseInsensitive) != 0)
            continue;
        // The application's name is put into the object before archiving, so a stored item can be
        // resolved without knowing which action it came from.
        const Descriptor object = qualifiedWithApplication(specifier, m_application);
        const QString name = _kt_humanReadableNameWithDelimiter(object);
        // An object without a readable name is shown in its source form, so that its row is not
        // blank.
        items.append(Dictionary {
            { "name", name.isEmpty() ? object.sourceForm() : name }, { "object", object.archivedState() } });
    }
    return items;
}

Value ObjectListAction::valueInColumn(const Value& item, int) const
{
    // The same name is given for whichever column is asked for.
    return item["name"];
}

Image ObjectListAction::iconOfItem(const Value& item) const
{
    const auto object = objectOfItem(item);
    return object ? _kt_imageRepresentation(*object) : Image();
}

} // namespace kestrune
