#pragma once

#include "Engine/Conversion/KTConversion.h"

#include <QHash>

namespace kestrune {

class KTActionConnector;
class KTActionRunner;
class KTConversionTable;

/// Finds the chains of conversion actions that lead from one type identifier to another, and runs them.
///
/// A search asks actions only for their declared types, so it loads no bundle. Its answer, even a failure, is kept
/// for good. Safe on any thread; no lock is held while an action runs.
class KTConverter {
public:
    using Actions = QList<std::shared_ptr<KTAbstractAction>>;
    using Conversions = QList<std::shared_ptr<KTConversion>>;

    /// Works with the conversion actions of the action registry, which its first search fetches on the main thread.
    static KTConverter& sharedConverter();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    /// The function is called when the first search needs the actions.
    explicit KTConverter(std::function<Actions()> conversionActions);

    // Searching. No conversion is null: a failure is a conversion with an error.

    /// A generic input type is converted by way of each of its subtypes, unless `ignoreGenericTypes`.
    std::shared_ptr<KTConversion> conversionFromUTI(
        const QString& inputType, const QString& outputType, bool ignoreGenericTypes = false);
    /// One conversion for each pair, in the order of the input types and then of the output types.
    Conversions conversionPathsFromInputTypes(const QStringList& inputTypes, const QStringList& outputTypes);
    Conversions conversionPathsFromInputType(const QString& inputType, const QStringList& outputTypes);
    /// Those of the actions that can take what the given action provides.
    Actions actionsInArrayWhichCanConvertFrom(const Actions& actions, const std::shared_ptr<KTAbstractAction>& action);

    // Types.

    /// Whether the type stands for any object of an application, as "com.vantrel.melvary.item-object" does.
    static bool isGenericType(const QString& type);
    /// Nothing conforms to "*", and "*" conforms to nothing. The list forms do find "*" in both lists.
    static bool doesUTITypeConformToUTIType(const QString& type, const QString& ancestor);
    static bool doesUTITypeConformToAnyOfTheseTypes(const QString& type, const QStringList& ancestors);
    static bool doAnyOfTheseTypesConformToType(const QStringList& types, const QString& ancestor);
    static bool doAnyOfTheseTypesConformToAnyOfTheseTypes(const QStringList& types, const QStringList& ancestors);
    /// Those of the actions that accept one of the types, or a subtype of one.
    static Actions actionsInArrayWhichAcceptOrConformToTypes(const Actions& actions, const QStringList& types);
    /// Judges a list by its first item. Empty for a value of no known type.
    static QString bestGuessOfTypeOfData(const Value& data);

    // Containers.

    /// The first item of an array or list descriptor that has one; any other value as it is.
    static Value convertValueToSingle(const Value& value);
    /// An array or list descriptor as it is; any other value as a list of one.
    static Value convertValueToList(const Value& value);
    /// Nil for a container other than "Single" and "List".
    static Value convertValueToContainerType(const Value& value, const QString& container);

    // Running. No exception of an action comes out of these.

    /// Nil for an empty path and after a failure. The connector, which may be null, is named in the error.
    static Value executeConversionPath(const KTConversionPath& path, const KTActionConnector* connector,
        const Value& input, const std::shared_ptr<KTActionRunner>& runner, Error* error = nullptr);
    /// Runs the preferred path of the connector's selected conversion and, when that gives nothing, its other paths.
    static Value executeConnector(const KTActionConnector& connector, const Value& input,
        const std::shared_ptr<KTActionRunner>& runner, Error* error = nullptr);
    /// Nil when there is no conversion or it fails.
    Value convertValue(const Value& value, const QString& fromType, const QString& toType);
    /// Guesses the type of the value.
    Value convertValue(const Value& value, const QString& toType);

private:
    std::shared_ptr<const KTConversionTable> conversionTable();
    std::shared_ptr<KTConversion> conversionFromGenericUTI(const QString& genericType, const QString& outputType);
    KTConversion::Paths pathsBySubtype(const QString& genericType, const QString& subtype, const QString& outputType);
    std::shared_ptr<KTConversion> cachedConversion(const QString& inputType, const QString& outputType) const;
    std::shared_ptr<KTConversion> remember(
        const QString& inputType, const QString& outputType, std::shared_ptr<KTConversion> conversion);

    const std::function<Actions()> m_conversionActions;
    mutable std::mutex m_mutex;
    std::shared_ptr<const KTConversionTable> m_table;
    QHash<std::pair<QString, QString>, std::shared_ptr<KTConversion>> m_cache;
};

} // namespace kestrune
