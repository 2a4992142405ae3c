/*
 * Answers which conversion leads from one type to another, trying the cheapest means first: the
 * cache, a direct action, passing the data unchanged, and last a full search. Generic types are
 * tried by way of each of their subtypes. The table of actions is fetched at the first need, and
 * answers are cached by pair of types, both under one mutex that is released while actions are
 * fetched or a search runs. The static helpers compare types and are also used by the search.
 */
#include "Engine/Conversion/KTConverter.h"

#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Conversion/Actions/KTAutoConversionAction.h"
#include "Engine/Conversion/KTConversionSearch.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/TypeIdentifiers.h"

#include <algorithm>
#include <atomic>
#include <mutex>

// The search and its cache. Running what it finds is in KTConverterRunning.cpp.

namespace kestrune {

namespace {

std::shared_ptr<KTConversion> conversionWithPaths(
    const QString& inputType, const QString& outputType, const KTConversion::Paths& paths)
{
    return std::make_shared<KTConversion>(inputType, outputType, paths);
}

/// Pairs of types that are unrelated in the tree, and yet take each other's data as it is.
bool isFreePair(const QString& inputType, const QString& outputType)
{
    static const QHash<QString, QString> pairs {
        { TypeId::CocoaPath, TypeId::Item },
        { TypeId::ScriptImageAlias, TypeId::ScriptPDFAlias },
        { TypeId::ScriptPDFAlias, TypeId::ScriptImageAlias },
    };
    // A missing key gives an empty string, which cannot equal the output type, as
    // conversionFromUTI has turned away empty types before.
    return pairs.value(inputType) == outputType;
}

/// What a plain value becomes when any script object will do. Empty for any other type.
QString scriptFormOf(const QString& type)
{
    static const QHash<QString, QString> forms {
        { TypeId::CocoaString, TypeId::ScriptText },
        { TypeId::CocoaURL, TypeId::ScriptURL },
        { TypeId::CocoaPath, TypeId::ScriptAlias },
        { TypeId::CocoaAttributedString, TypeId::ScriptText },
    };
    return forms.value(type);
}

KTConversionPath withInFront(const std::shared_ptr<KTAbstractAction>& action, KTConversionPath path)
{
    // Does nothing for a null action, and nothing for one that is already in the path, so that it
    // does not run twice.
    if (action && !path.contains(action))
        path.prepend(action);
    return path;
}

} // namespace

namespace {

std::mutex sharedInstanceMutex;
std::atomic<KTConverter*> sharedInstance = nullptr;

} // namespace

KTConverter& KTConverter::sharedConverter()
{
    // After the first call this is the usual way out, without a lock. The acquiring load makes
    // sure that a thread which sees the pointer also sees the finished object.
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    const std::lock_guard lock(sharedInstanceMutex);
    // Tested again under the lock, since another thread may have created the instance after the
    // test above.
    if (!sharedInstance)
        sharedInstance = new KTConverter([] {
            // The registry is read on the main thread, whichever thread asks for the conversion.
            return MainThread::evaluate([] { return KTActionRegistry::sharedActionRegistry().conversionActions(); });
        });
    return *sharedInstance;
}

void KTConverter::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // The old instance is not destroyed, so references handed out before stay valid. The next call
    // makes a new one with an empty cache.
    sharedInstance = nullptr;
}

KTConverter::KTConverter(std::function<Actions()> conversionActions) : m_conversionActions(std::move(conversionActions))
{
}

std::shared_ptr<KTConversion> KTConverter::conversionFromUTI(
    const QString& inputType, const QString& outputType, bool ignoreGenericTypes)
{
    // No list and no error: a missing type is an incomplete question, not a failed search.
    if (inputType.isEmpty() || outputType.isEmpty())
        return std::make_shared<KTConversion>(inputType, outputType, std::nullopt);
    // An empty list of paths means that the data passes unchanged.
    if (inputType == KTAnyType || outputType == KTAnyType || TypeIdentifiers::equal(inputType, outputType))
        return conversionWithPaths(inputType, outputType, {});
    if (auto known = cachedConversion(inputType, outputType))
        return known;

    if (!ignoreGenericTypes && isGenericType(inputType))
        return remember(inputType, outputType, conversionFromGenericUTI(inputType, outputType));

    // Holding the shared pointer keeps the table alive for the search below, which stores only a
    // reference to it.
    const auto table = conversionTable();
    // Comes before the test for conformity, so an action made for the pair wins over passing the
    // data unchanged. From CocoaPath to Item, for example, a listed action is used even though the
    // two are a free pair.
    if (const Actions direct = table->directEntry(inputType, outputType); !direct.isEmpty())
        return remember(inputType, outputType, conversionWithPaths(inputType, outputType, { direct }));
    if (doesUTITypeConformToUTIType(inputType, outputType) || isFreePair(inputType, outputType))
        return remember(inputType, outputType, conversionWithPaths(inputType, outputType, {}));
    // The answer is the conversion to the exact script form, and it is cached under that pair.
    // Asking for CocoaString to ScriptObject gives a conversion whose outputType is ScriptText.
    if (const QString form = scriptFormOf(inputType); outputType == TypeId::ScriptObject && !form.isEmpty())
        return conversionFromUTI(inputType, form, ignoreGenericTypes);
    return remember(inputType, outputType, KTConversionSearch(*table).conversion(inputType, outputType));
}

/// With subtypes it never fails: when none of them converts, the data passes unchanged.
std::shared_ptr<KTConversion> KTConverter::conversionFromGenericUTI(
    const QString& genericType, const QString& outputType)
{
    const QStringList subtypes = TypeIdentifiers::children(genericType);
    // The true keeps the call from coming straight back here. That call stores its answer itself,
    // and the outer remember then returns the same object.
    if (subtypes.isEmpty())
        return conversionFromUTI(genericType, outputType, true);

    KTConversion::Paths paths;
    for (const QString& subtype : subtypes)
        paths += pathsBySubtype(genericType, subtype, outputType);
    return conversionWithPaths(genericType, outputType, paths);
}

/// The paths that first narrow the data to the subtype, and then convert that.
KTConversion::Paths KTConverter::pathsBySubtype(
    const QString& genericType, const QString& subtype, const QString& outputType)
{
    // When the subtype is the goal, one empty path stands for it, so that the loop below runs once
    // and yields just the step down. A failed conversion has no list and adds nothing.
    const KTConversion::Paths onward = TypeIdentifiers::equal(subtype, outputType)
        ? KTConversion::Paths { KTConversionPath() }
        : conversionFromUTI(subtype, outputType)->paths().value_or(KTConversion::Paths());
    const auto stepDown = KTAutoConversionAction::stepDownConversionActionFromType(genericType, subtype);
    const Actions direct = conversionTable()->directEntry(subtype, outputType);

    KTConversion::Paths paths;
    for (const KTConversionPath& path : onward) {
        // Without a direct action and without a step down, the path is dropped, since nothing
        // could narrow the data first.
        if (direct.isEmpty() && stepDown)
            paths.append(withInFront(stepDown, path));
        // The direct action is usually in the path already, and withInFront then leaves it alone.
        // With a step down D and a sole direct action A, the path A becomes D, A.
        for (const auto& action : direct)
            paths.append(withInFront(stepDown, withInFront(action, path)));
    }
    return paths;
}

// Grouped by input type, with the output types in their given order inside each group. Two inputs
// and three outputs give six conversions, failures included.
KTConverter::Conversions KTConverter::conversionPathsFromInputTypes(
    const QStringList& inputTypes, const QStringList& outputTypes)
{
    Conversions conversions;
    for (const QString& inputType : inputTypes)
        conversions += conversionPathsFromInputType(inputType, outputTypes);
    return conversions;
}

KTConverter::Conversions KTConverter::conversionPathsFromInputType(
    const QString& inputType, const QStringList& outputTypes)
{
    Conversions conversions;
    for (const QString& outputType : outputTypes)
        conversions.append(conversionFromUTI(inputType, outputType));
    return conversions;
}

KTConverter::Actions KTConverter::actionsInArrayWhichCanConvertFrom(
    const Actions& actions, const std::shared_ptr<KTAbstractAction>& action)
{
    if (!action)
        return {};

    const QStringList provided = KTConversionTable::providedTypes(*action);
    Actions found;
    // One workable pair of a provided and an accepted type is enough. Conversions that pass the
    // data unchanged count too. If either side declares no types there are no pairs, and the
    // candidate is left out.
    std::ranges::copy_if(actions, std::back_inserter(found), [&](const auto& candidate) {
        return std::ranges::any_of(
            conversionPathsFromInputTypes(provided, KTConversionTable::acceptedTypes(*candidate)),
            [](const auto& conversion) { return !conversion->error(); });
    });
    return found;
}

bool KTConverter::isGenericType(const QString& type)
{
    // A match anywhere in the identifier, with regard to case.
    return type.contains("item-object");
}

bool KTConverter::doesUTITypeConformToUTIType(const QString& type, const QString& ancestor)
{
    // The any type is no member of the type tree, so it conforms to nothing here, not even to
    // itself.
    return type != KTAnyType && ancestor != KTAnyType && TypeIdentifiers::conformsTo(type, ancestor);
}

bool KTConverter::doesUTITypeConformToAnyOfTheseTypes(const QString& type, const QStringList& ancestors)
{
    // The plain comparison comes first because it also lets the any type match itself, which the
    // conformity test refuses.
    return std::ranges::any_of(ancestors,
        [&](const QString& ancestor) { return type == ancestor || doesUTITypeConformToUTIType(type, ancestor); });
}

bool KTConverter::doAnyOfTheseTypesConformToType(const QStringList& types, const QString& ancestor)
{
    return doAnyOfTheseTypesConformToAnyOfTheseTypes(types, { ancestor });
}

bool KTConverter::doAnyOfTheseTypesConformToAnyOfTheseTypes(const QStringList& types, const QStringList& ancestors)
{
    return std::ranges::any_of(
        types, [&](const QString& type) { return doesUTITypeConformToAnyOfTheseTypes(type, ancestors); });
}

KTConverter::Actions KTConverter::actionsInArrayWhichAcceptOrConformToTypes(
    const Actions& actions, const QStringList& types)
{
    Actions found;
    std::ranges::copy_if(actions, std::back_inserter(found), [&](const auto& action) {
        // The direction counts: an action is kept when a type it accepts equals or conforms to one
        // of the given types, not the other way round. The order of the actions is kept.
        return doAnyOfTheseTypesConformToAnyOfTheseTypes(KTConversionTable::acceptedTypes(*action), types);
    });
    return found;
}

std::shared_ptr<const KTConversionTable> KTConverter::conversionTable()
{
    std::unique_lock lock(m_mutex);
    if (!m_table) {
        // Fetching the actions may wait for the main thread, which may be searching too. The first table made stays.
        lock.unlock();
        auto table = std::make_shared<const KTConversionTable>(m_conversionActions());
        lock.lock();
        // Another thread may have stored a table while the lock was released; the one made here is
        // then thrown away, so that all callers share a single table.
        if (!m_table)
            m_table = std::move(table);
    }
    return m_table;
}

std::shared_ptr<KTConversion> KTConverter::cachedConversion(const QString& inputType, const QString& outputType) const
{
    const std::lock_guard lock(m_mutex);
    // Null when the pair has not been answered yet.
    return m_cache.value({ inputType, outputType });
}

/// When two threads have searched for one pair, both go on with the answer that was stored first.
std::shared_ptr<KTConversion> KTConverter::remember(
    const QString& inputType, const QString& outputType, std::shared_ptr<KTConversion> conversion)
{
    const std::lock_guard lock(m_mutex);
    // Creates an empty slot for a new pair, which is filled at once under the same lock, so
    // cachedConversion never sees it empty. Callers must go on with the returned object, not with
    // the one they passed in.
    auto& stored = m_cache[{ inputType, outputType }];
    if (!stored)
        stored = std::move(conversion);
    return stored;
}

} // namespace kestrune
