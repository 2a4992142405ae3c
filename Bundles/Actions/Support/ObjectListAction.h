#pragma once

#include "Bundles/Actions/Support/ListAction.h"

namespace kestrune {

/// An action whose list holds objects of one scriptable application, which it passes on after its input.
///
/// The objects come from drops. Each item is {"name": what the application called the object, "object": its
/// specifier as `Descriptor::archivedState` gives it}, so that the list can be shown and stored without asking the
/// application again. The action's parameter "objects" is the list.
class ObjectListAction : public ListAction {
public:
    /// The application's name, and the pasteboard types of its objects, best first.
    ObjectListAction(QString application, QStringList pasteboardTypes);

    /// A list descriptor: the input's objects, then those of the list.
    Value runWithInput(const Value& input, Error* error) override;

    QStringList itemsPasteboardTypes() const override { return m_pasteboardTypes; }
    /// Each type holds a property list: an array of the objects' specifiers, each as `Descriptor::archivedState`
    /// gives it. What is not a specifier of the application is left out.
    Array itemsFromPasteboard(const QMimeData& pasteboard, const QStringList& types) override;

    Value valueInColumn(const Value& item, int column) const override;
    Image iconOfItem(const Value& item) const override;

protected:
    const QString& application() const { return m_application; }
    /// Items for the application's objects. A specifier of another application gives none.
    Array itemsForObjects(const QList<Descriptor>& specifiers) const;

private:
    const QString m_application;
    const QStringList m_pasteboardTypes;
};

} // namespace kestrune
