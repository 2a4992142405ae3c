/*
 * Builds its indexes once, in the constructor, by reading the declared types of each action. One
 * index goes from an accepted type to its actions and the types they reach, the other from a pair
 * of types to the actions that join them.
 */
#include "Engine/Conversion/KTConversionTable.h"

#include "Engine/Actions/KTAbstractAction.h"

namespace kestrune {

KTConversionTable::KTConversionTable(Actions actions) : m_actions(std::move(actions))
{
    for (const auto& action : m_actions) {
        // Such an action still appears in actions(), but in neither index.
        if (!action->providesDictionary())
            continue;
        for (const QString& accepted : acceptedTypes(*action)) {
            Entry& entry = m_entries[accepted];
            entry.actions.append(action);
            for (const QString& provided : providedTypes(*action)) {
                // Several actions may provide the same type, which is listed once, at its first
                // position.
                if (!entry.reachedTypes.contains(provided))
                    entry.reachedTypes.append(provided);
                m_directEntries[{ accepted, provided }].append(action);
            }
        }
    }
}

QStringList KTConversionTable::acceptedTypes(const KTAbstractAction& action)
{
    return Value(action.acceptsDictionary())[KTTypeKey::Types].toStringList();
}

QStringList KTConversionTable::providedTypes(const KTAbstractAction& action)
{
    return Value(action.providesDictionary())[KTTypeKey::Types].toStringList();
}

} // namespace kestrune
