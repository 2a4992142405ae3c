#include "Platform/Widgets/Drag.h"

#include "Platform/System/Replaceable.h"

#include <QDrag>
#include <QDropEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace kestrune::Drag {

namespace {

Replaceable<Carrier> replacement;
QPointer<QWidget> currentSource;

} // namespace

Qt::DropAction run(QWidget& source, std::unique_ptr<QMimeData> contents, const QPixmap& picture, QPoint hotSpot,
    Qt::DropActions allowed)
{
    const QScopedValueRollback dragging(currentSource, QPointer(&source));
    if (const Carrier carrier = replacement.get())
        return carrier(*contents, allowed);

    // Qt deletes it when the drag has ended.
    auto* drag = new QDrag(&source);
    drag->setMimeData(contents.release());
    drag->setPixmap(picture);
    drag->setHotSpot(hotSpot);
    return drag->exec(allowed, Qt::CopyAction);
}

QWidget* source()
{
    return currentSource;
}

void answer(QDropEvent& event, Qt::DropAction action)
{
    const bool isForeign = !source() && !event.source();
    if (isForeign && action == Qt::MoveAction)
        action = Qt::CopyAction;
    // For an action that the source does not offer, Qt would put the proposed one, which may be "move".
    const bool isAccepted = action != Qt::IgnoreAction && event.possibleActions().testFlag(action);
    event.setDropAction(isAccepted ? action : Qt::IgnoreAction);
    event.setAccepted(isAccepted);
}

Subscription replace(Carrier carrier)
{
    return replacement.replace(std::move(carrier));
}

} // namespace kestrune::Drag
