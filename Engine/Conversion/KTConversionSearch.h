#pragma once

#include "Engine/Conversion/KTConversionTable.h"

namespace kestrune {

/// The converter's search for a pair of types that no single action joins. It looks for a route through the graph of
/// types, whose edges are the type tree and the conversion actions, and failing that for a chain of actions.
///
/// It leaves no marks in the table or its actions, so searches may run side by side.
class KTConversionSearch {
public:
    /// The table must outlive the search.
    explicit KTConversionSearch(const KTConversionTable& table) : m_table(table) { }

    /// Never null: a failure is a conversion with an error.
    std::shared_ptr<KTConversion> conversion(const QString& inputType, const QString& outputType) const;

    /// The type's neighbours: upward first, then downward, then by way of an action.
    QStringList UTITypesWhichLinkToType(const QString& type) const;
    /// The shortest route, with both of its ends. Empty when there is none, and between a type and itself.
    QStringList UTIPathFromType(const QString& inputType, const QString& outputType) const;
    /// The actions that carry data along a route, each leaping as far as one can. A step up needs none.
    std::optional<KTConversionPath> conversionPathFromUTIPath(const QStringList& route, Error* error = nullptr) const;
    /// Chains of at least two actions: one for each action that accepts the input type, tried first.
    KTConversion::Paths conversionActionPathsFromInputType(const QString& inputType, const QString& outputType) const;

private:
    std::shared_ptr<KTConversion> conversionAlongTypeGraph(
        const QString& inputType, const QString& outputType, Error* error) const;
    qsizetype farthestLeap(const QStringList& route, qsizetype from) const;
    KTConversionPath conversionActionPathToOutputType(
        const QString& outputType, const KTConversionTable::Actions& startingActions) const;

    const KTConversionTable& m_table;
};

} // namespace kestrune
