#pragma once

#include "Engine/Conversion/KTConversion.h"

#include <QHash>

namespace kestrune {

/// The conversion actions by the types that they accept and provide, matched letter for letter. Every list keeps the
/// order in which the actions were given. It never changes, so it is safe on any thread.
class KTConversionTable {
public:
    using Actions = QList<std::shared_ptr<KTAbstractAction>>;

    explicit KTConversionTable(Actions actions);

    /// The types as the action declares them: none, not "*", for an action that declares none.
    static QStringList acceptedTypes(const KTAbstractAction& action);
    static QStringList providedTypes(const KTAbstractAction& action);

    const Actions& actions() const { return m_actions; }
    Actions actionsAccepting(const QString& type) const { return m_entries.value(type).actions; }
    /// The types into which a single action converts the given one.
    QStringList typesReachedFrom(const QString& type) const { return m_entries.value(type).reachedTypes; }
    /// The actions that accept the one type and provide the other.
    Actions directEntry(const QString& from, const QString& to) const { return m_directEntries.value({ from, to }); }

private:
    struct Entry {
        Actions actions;
        QStringList reachedTypes;
    };

    const Actions m_actions;
    QHash<QString, Entry> m_entries;
    QHash<std::pair<QString, QString>, Actions> m_directEntries;
};

} // namespace kestrune
