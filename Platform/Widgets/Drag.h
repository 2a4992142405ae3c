#pragma once

#include "Platform/System/Pasteboard.h"

#include <QPixmap>

class QDropEvent;
class QWidget;

/// Drags, whose content is read and filled with the functions of `Pasteboard`. Main thread only.
namespace kestrune::Drag {

/// Carries the contents until they are dropped, serving events, and answers what the destination did.
Qt::DropAction run(QWidget& source, std::unique_ptr<QMimeData> contents, const QPixmap& picture = {},
    QPoint hotSpot = {}, Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction);

/// The widget whose drag is in `run`. Null for a drag from another program.
QWidget* source();

/// Answers an enter, move or drop event; `Qt::IgnoreAction` refuses. Another program is never told "move", at which it
/// would delete its originals: it is told "copy", and refused if it does not offer that.
void answer(QDropEvent& event, Qt::DropAction action);

/// Takes the place of the user's mouse. `source` answers while it is called.
using Carrier = std::function<Qt::DropAction(const QMimeData& contents, Qt::DropActions allowed)>;
Subscription replace(Carrier carrier);

} // namespace kestrune::Drag
