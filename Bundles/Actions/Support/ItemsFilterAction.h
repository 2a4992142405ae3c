#pragma once

#include "Engine/PredicateEditorSupport/_KTPredicateEditorAction.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"

namespace kestrune {

/// A predicate-editor action that keeps those of the objects of a scriptable application that meet its criteria, as
/// the application's objects tell them (see `ScriptedItems`). A subclass names the application and its item types.
class ItemsFilterAction : public _KTPredicateEditorAction {
public:
    /// An item type, and the action's name while it is chosen.
    struct ItemType {
        const char* identifier;
        const char* name;
    };

    /// The entries of the pop-up's items, in the order of their tags, with the factory's rows for each.
    ItemsFilterAction(QString applicationName, const _KTRowTemplateFactory& factory, const QString& stringTable,
        const QList<ItemType>& itemTypes);

    Value runWithInput(const Value& input, Error* error) override;

protected:
    /// Those that meet an evaluation predicate, in order. By default, by their properties.
    virtual std::optional<QList<ScriptingObject>> filter(
        const QList<ScriptingObject>& objects, const Predicate& criteria, Error* error) const;

private:
    const QString m_applicationName;
};

} // namespace kestrune
