/*
 * Finds a conversion for a pair of types in two stages. The first walks the graph of types breadth
 * first, then turns the route into actions, skipping ahead wherever one action covers several
 * steps. Only when that gives no answer does the second stage chain actions by what they accept
 * and provide. The result is a conversion with paths, or one that carries the error left by the
 * first stage. All working state is local to a call, and the table is only read.
 */
#include "Engine/Conversion/KTConversionSearch.h"

#include "Engine/Conversion/Actions/KTConvertVantrelScriptObjectToSubtype.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

using TypeIdentifiers::conformsTo;

namespace {

/// The roots of the type tree lead to one another, which makes one graph of its separate families.
QStringList linksOfRoot(const QString& type)
{
    // The order within a list is the order in which the search tries the links, so it settles ties
    // between routes of equal length.
    static const QHash<QString, QStringList> links {
        { TypeId::ScriptObject, { TypeId::CocoaURL, TypeId::CocoaString } },
        { TypeId::CocoaString, { TypeId::ScriptObject, TypeId::CocoaURL } },
        { TypeId::CocoaURL, { TypeId::ScriptObject, TypeId::CocoaString } },
        { TypeId::Item, { TypeId::CocoaPath } },
    };
    return links.value(type);
}

/// The route with the general script object taken as an alias.
QStringList byWayOfAlias(QStringList route)
{
    // The route must contain ScriptObject, or indexOf gives -1 and the replacement is out of
    // range; callers check this first. A route of ScriptObject and CocoaString becomes ScriptAlias
    // and CocoaString.
    route.replace(route.indexOf(TypeId::ScriptObject), TypeId::ScriptAlias);
    return route;
}

/// A path is no object of an application, so narrowing it to one would only ever drop it.
bool narrowsPathToApplicationObject(const QString& inputType, const QString& outputType, const KTConversionPath& path)
{
    const QStringList plainScriptTypes { TypeId::ScriptText, TypeId::ScriptAlias, TypeId::ScriptURL,
        TypeId::ScriptData };
    return conformsTo(inputType, TypeId::CocoaPath) && conformsTo(outputType, TypeId::ScriptObject)
        && !KTConverter::doesUTITypeConformToAnyOfTheseTypes(outputType, plainScriptTypes) && !path.isEmpty()
        && std::dynamic_pointer_cast<KTConvertVantrelScriptObjectToSubtype>(path.last());
}

Error searchError(KTErrorCode code)
{
    return Error(KTErrorDomain, code);
}

} // namespace

std::shared_ptr<KTConversion> KTConversionSearch::conversion(const QString& inputType, const QString& outputType) const
{
    // A default for the case that the graph search fails without a more exact reason, such as when
    // there is no route.
    Error error = searchError(KTNoConversionError);
    if (auto found = conversionAlongTypeGraph(inputType, outputType, &error))
        return found;
    // Chains found here discard the error of the graph search.
    if (const auto paths = conversionActionPathsFromInputType(inputType, outputType); !paths.isEmpty())
        return std::make_shared<KTConversion>(inputType, outputType, paths);
    return std::make_shared<KTConversion>(inputType, outputType, std::nullopt, error);
}

/// Null when the graph has no answer. A refusal is an answer.
std::shared_ptr<KTConversion> KTConversionSearch::conversionAlongTypeGraph(
    const QString& inputType, const QString& outputType, Error* error) const
{
    // Empty when the types are not linked, in which case no path comes of it below and the result
    // is null.
    const QStringList route = UTIPathFromType(inputType, outputType);
    // True only if the data starts as some script object and the route really passes through the
    // general one, which is what byWayOfAlias relies on.
    const bool leavesScriptObjects
        = conformsTo(inputType, TypeId::ScriptObject) && route.contains(TypeId::ScriptObject);
    const bool endsInPath = conformsTo(outputType, TypeId::CocoaPath);

    const auto path = conversionPathFromUTIPath(leavesScriptObjects && endsInPath ? byWayOfAlias(route) : route, error);
    if (!path)
        return nullptr;
    // This is a non-null answer, so the caller stops here and does not go on to chains of actions.
    if (narrowsPathToApplicationObject(inputType, outputType, *path))
        return std::make_shared<KTConversion>(inputType, outputType, std::nullopt, searchError(KTNoConversionError));

    KTConversion::Paths paths { *path };
    // A string can be had from a script object directly or by way of an alias, so both are
    // offered. A failed second attempt reports no error, as the first path already stands.
    // KTConversion sorts by length, so the alias path becomes the preferred one only if it is
    // shorter.
    if (leavesScriptObjects && !endsInPath && conformsTo(outputType, TypeId::CocoaString)) {
        if (const auto fallback = conversionPathFromUTIPath(byWayOfAlias(route)))
            paths.append(*fallback);
    }
    return std::make_shared<KTConversion>(inputType, outputType, paths);
}

QStringList KTConversionSearch::UTITypesWhichLinkToType(const QString& type) const
{
    QStringList links = TypeIdentifiers::parents(type);
    // A type that has a parent never uses the root links.
    if (links.isEmpty())
        links = linksOfRoot(type);
    links += TypeIdentifiers::children(type);
    // Mirrors the link from Item to CocoaPath, so that the two can be crossed in both directions.
    if (type == TypeId::CocoaPath)
        links.append(TypeId::Item);
    return links + m_table.typesReachedFrom(type);
}

// Breadth first, with whole routes in the queue, so the first arrival at the output type is a
// shortest route. Among equals the order of the neighbours decides: parents, then children, then
// types reached by an action.
QStringList KTConversionSearch::UTIPathFromType(const QString& inputType, const QString& outputType) const
{
    if (inputType.isEmpty() || outputType.isEmpty() || TypeIdentifiers::equal(inputType, outputType))
        return {};

    // Types are marked when queued, not when visited. The graph has cycles, and this puts each
    // type in the queue at most once and lets the search end.
    QSet<QString> reached { inputType };
    QList<QStringList> queue { { inputType } };
    while (!queue.isEmpty()) {
        const QStringList route = queue.takeFirst();
        for (const QString& next : UTITypesWhichLinkToType(route.last())) {
            if (reached.contains(next))
                continue;
            reached.insert(next);
            queue.append(route + QStringList { next });
            if (TypeIdentifiers::equal(next, outputType))
                return queue.last();
        }
    }
    return {};
}

/// The last position of the route that one action reaches from the given one, which is the answer when none does.
qsizetype KTConversionSearch::farthestLeap(const QStringList& route, qsizetype from) const
{
    // Tries the end first and walks back. On a route of four types where an action joins only the
    // first and third, the call from 0 tests 3, then 2, and returns 2.
    qsizetype to = route.size() - 1;
    while (to > from && m_table.directEntry(route[from], route[to]).isEmpty())
        --to;
    return to;
}

std::optional<KTConversionPath> KTConversionSearch::conversionPathFromUTIPath(
    const QStringList& route, Error* error) const
{
    // A single type or none is no route, which differs from an empty path: that one is a success
    // in which the data passes unchanged.
    if (route.size() < 2)
        return {};

    const auto failWith = [error](KTErrorCode code) {
        reportError(error, searchError(code));
        return std::nullopt;
    };

    KTConversionPath path;
    for (qsizetype position = 0; position < route.size() - 1;) {
        const QString& type = route[position];
        if (const qsizetype target = farthestLeap(route, position); target > position) {
            // Several actions may join the same pair; the one given first to the table is taken.
            path.append(m_table.directEntry(type, route[target]).first());
            position = target;
            continue;
        }

        const QString& next = route[position + 1];
        // A step up falls through without an action, because data of a subtype already is data of
        // its parent.
        if (!conformsTo(type, next)) {
            // Neither type conforms to the other, so this link joins two families, and without an
            // action nothing can carry data across it.
            if (!conformsTo(next, type))
                return failWith(KTNoConversionError);
            // Data that has come up from one subtype is not of another.
            if (position > 0 && conformsTo(route[position - 1], type))
                return failWith(KTConversionStepDownError);
            // What is left is a step down, which needs an action to narrow the data.
            const auto stepDown = KTAutoConversionAction::stepDownConversionActionFromType(type, next);
            if (!stepDown)
                return failWith(KTNoConversionError);
            path.append(stepDown);
        }
        ++position;
    }
    return path;
}

KTConversion::Paths KTConversionSearch::conversionActionPathsFromInputType(
    const QString& inputType, const QString& outputType) const
{
    const KTConversionTable::Actions accepting = m_table.actionsAccepting(inputType);
    KTConversion::Paths paths;
    // Each accepting action takes the front of the queue once. With A, B and C, index 2 gives C,
    // B, A. The others stay queued behind it, so the chain found may also begin with one of them.
    for (qsizetype index = 0; index < accepting.size(); ++index) {
        KTConversionTable::Actions startingActions = accepting;
        startingActions.swapItemsAt(0, index);
        if (const auto path = conversionActionPathToOutputType(outputType, startingActions); !path.isEmpty())
            paths.append(path);
    }
    return paths;
}

KTConversionPath KTConversionSearch::conversionActionPathToOutputType(
    const QString& outputType, const KTConversionTable::Actions& startingActions) const
{
    // A copy that serves as the record of visited actions, so the table itself stays unmarked.
    KTConversionTable::Actions unreached = m_table.actions();
    KTConversion::Paths queue;
    for (const auto& action : startingActions) {
        unreached.removeAll(action);
        queue.append(KTConversionPath { action });
    }

    while (!queue.isEmpty()) {
        const KTConversionPath path = queue.takeFirst();
        const QStringList provided = KTConversionTable::providedTypes(*path.last());
        // What follows an action is decided by comparing the types the candidates accept with
        // those the last action provides.
        for (const auto& next : KTConverter::actionsInArrayWhichAcceptOrConformToTypes(unreached, provided)) {
            unreached.removeAll(next);
            queue.append(path + KTConversionPath { next });
            // Only a following action is tested against the goal, never a starting one, hence
            // chains of two or more.
            if (KTConverter::doAnyOfTheseTypesConformToType(KTConversionTable::providedTypes(*next), outputType))
                return queue.last();
        }
    }
    return {};
}

} // namespace kestrune
