// The part of TokenField that deals with the keyboard, the mouse, the clipboard and drags.

#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/Tokens/TokenCompleter.h"
#include "Platform/Widgets/Tokens/TokenField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>

namespace kestrune {

namespace {

/// How far back from the caret a text to be completed may begin.
constexpr int maximumCompletedLength = 80;

// Strict at both ends, so that an edge still counts as outside. With a selection from 3 to 6,
// positions 4 and 5 are inside, while 3 and 6 are not. An empty selection, or one of a single
// token, has no inside at all.
bool isInside(const QTextCursor& selection, int position)
{
    return position > selection.selectionStart() && position < selection.selectionEnd();
}

QPixmap pictureOf(const TokenLook& look, const QWidget& field)
{
    const QSizeF size = look.size(field.font());
    // The pixmap is sized in device pixels, but painted in logical ones once the ratio is set. A
    // label of 50 by 20 at a ratio of 2 gets 100 by 40 pixels and stays sharp.
    QPixmap picture((size * field.devicePixelRatioF()).toSize());
    picture.setDevicePixelRatio(field.devicePixelRatioF());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    look.draw(painter, { {}, size }, field.font(), field.palette(), TokenLook::State::Selected);
    return picture;
}

} // namespace

bool TokenField::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Only the panel around the text is painted here. The text belongs to the viewport, whose
        // paint events come through `viewportEvent`.
        drawPanel();
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    case QEvent::FontChange:
        // For the height of the lines.
        setObjectValue(objectValue());
        [[fallthrough]];
    case QEvent::StyleChange:
        updateMargins();
        break;
    case QEvent::KeyPress:
        // Here, because Tab would move the focus before it reached `keyPressEvent`.
        if (m_completer && m_completer->takesKey(static_cast<QKeyEvent&>(*event))) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QTextEdit::event(event);
}

bool TokenField::viewportEvent(QEvent* event)
{
    // While this is set, `createMimeDataFromSelection` answers with the shown text only. The
    // rollback restores the old value on return, even when events are nested.
    const QScopedValueRollback selecting(m_isSelecting, event->isPointerEvent());
    return QTextEdit::viewportEvent(event);
}

// The keyboard

void TokenField::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A read-only field skips all this and leaves Return to the base class.
    if (isReturn && !isReadOnly()) {
        if (m_isMultiLine || event->modifiers().testFlag(Qt::AltModifier))
            return insertPlainText("\n");
        acceptTypedText();
        // As in any text field, the key goes on to the window's default button.
        return event->ignore();
    }

    // Compared after the base class has handled the key, this tells whether the key really changed
    // the text. Backspace at the very beginning, for example, does not.
    const int revision = document()->revision();
    {
        // Copy and Cut need the delegate's full data, so they must not run as mere selecting.
        // Other keys may move the selection, and for that the shown text is enough.
        const bool isCopying = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut);
        const QScopedValueRollback selecting(m_isSelecting, !isCopying);
        QTextEdit::keyPressEvent(event);
    }
    // Backspace is named by its key because its text is a control character, which `isPrint`
    // refuses. Anything with Ctrl is a command and not typing.
    const bool isTyping = !event->text().isEmpty() && (event->text()[0].isPrint() || event->key() == Qt::Key_Backspace)
        && !event->modifiers().testFlag(Qt::ControlModifier);
    if (isTyping && document()->revision() != revision) {
        m_hasTypedText = true;
        offerCompletions();
    } else if (m_completer && event->isAccepted()) {
        // A key that was handled without typing, such as an arrow, may have moved the caret away
        // from the offered text, so the offer is replaced with an empty one. A key that the base
        // class ignored leaves it alone.
        m_completer->offer({}, {});
    }
}

void TokenField::inputMethodEvent(QInputMethodEvent* event)
{
    QTextEdit::inputMethodEvent(event);
    // Text that is still being composed is not content yet. Only a commit counts as typing.
    if (event->commitString().isEmpty())
        return;
    m_hasTypedText = true;
    if (event->preeditString().isEmpty())
        offerCompletions();
}

void TokenField::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // A menu that opens or a switch to another window takes the keyboard only for a while.
    // Accepting the text then would end the editing halfway.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    acceptTypedText();
    // Takes away the selection and keeps the caret. The cursor is read only now, because accepting
    // the text may have replaced some of it.
    setTextCursor(cursorOver(textCursor().position(), textCursor().position()));
}

void TokenField::offerCompletions()
{
    const int caret = textCursor().position();
    // Completion never reaches across a token: only the last run before the caret counts, and if
    // that is a token there is nothing to complete.
    const QList<Run> before = runs(std::max(0, caret - maximumCompletedLength), caret);
    const QString text = before.isEmpty() || before.last().isToken ? QString() : before.last().text;

    // A completion may have several words, so the longest stretch that begins with a word is tried first.
    QStringList completions;
    // Skips spaces and the inside of words, and stops at the first stretch for which the delegate
    // has an answer. With the caret at 12 after "to new yo", it tries "to new yo", then "new yo",
    // then "yo". If "new yo" is the one that matches, the completion starts at 12 - 9 + 3 = 6.
    for (int start = 0; start < text.size() && completions.isEmpty(); ++start) {
        if (text[start].isSpace()
            || (start > 0 && text[start - 1].isLetterOrNumber() && text[start].isLetterOrNumber()))
            continue;
        completions = m_delegate->completions(*this, text.mid(start));
        m_completionStart = caret - int(text.size()) + start;
    }

    // The completer is made when there is first something to offer, and kept from then on.
    if (!m_completer && !completions.isEmpty()) {
        m_completer = new TokenCompleter(*this);
        connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, &TokenField::insertCompletion);
    }
    if (m_completer) {
        const int start = completions.isEmpty() ? caret : m_completionStart;
        // `cursorRect` answers in the viewport's coordinates, so the viewport's own offset is
        // added to get those of the field.
        m_completer->offer(completions, cursorRect(cursorOver(start, start)).translated(viewport()->pos()));
    }
}

void TokenField::insertCompletion(const QString& completion)
{
    const int caret = textCursor().position();
    // The caret may have moved since the offer was made. Should it now stand before the start, the
    // range is empty and nothing is replaced.
    replaceWithObjects(cursorOver(std::min(m_completionStart, caret), caret),
        m_delegate->shouldAddObjects(*this, Array { completion }));
}

// The mouse

std::optional<int> TokenField::tokenPositionAt(QPoint point) const
{
    const int nearest = cursorForPosition(point).position();
    // A cursor position lies between characters, so a token at 4 is hit as 4 on its left half and
    // as 5 on its right. Both are tried, and the rectangle rejects points that are merely near.
    for (const int position : { nearest, nearest - 1 }) {
        if (position >= 0 && tokenRect(position).contains(point))
            return position;
    }
    return std::nullopt;
}

// True only if a menu has opened. On false the callers treat the click as if the token had no
// menu.
bool TokenField::showTokenMenu(int position)
{
    const Value token = tokenAt(position);
    if (!m_delegate->hasMenu(*this, token))
        return false;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_delegate->fillMenu(*this, *menu, token, position);
    // An empty menu is never shown, so it would never close and delete itself.
    if (menu->isEmpty()) {
        delete menu;
        return false;
    }
    // `popup` returns at once, which is why the menu has to delete itself on closing.
    menu->popup(viewport()->mapToGlobal(tokenRect(position).bottomLeft().toPoint()));
    return true;
}

void TokenField::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_pressPoint.reset();
    if (event->button() != Qt::LeftButton || event->modifiers().testFlag(Qt::ShiftModifier))
        return QTextEdit::mousePressEvent(event);

    if (const std::optional<int> position = tokenPositionAt(point)) {
        const QTextCursor selection = textCursor();
        // A token outside the selection becomes the selection. One inside leaves it as it is, so
        // that the whole selection can be dragged. For 3 to 6, the token at 5 is inside and the
        // one at 6 is not.
        if (*position < selection.selectionStart() || *position >= selection.selectionEnd())
            setTextCursor(cursorOver(*position, *position + 1));
        // When the menu has opened, the press is used up and must not become a click or a drag as
        // well.
        if (!lookOf(tokenAt(*position)).menuRect(tokenRect(*position)).contains(point) || !showTokenMenu(*position))
            m_pressPoint = point;
    } else if (isInside(textCursor(), cursorForPosition(point).position())) {
        m_pressPoint = point;
    } else {
        // Otherwise the base class would begin a drag of its own from the edge of the selection.
        setTextCursor(cursorForPosition(point));
        QTextEdit::mousePressEvent(event);
    }
}

void TokenField::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!m_pressPoint || !event->buttons().testFlag(Qt::LeftButton)) {
        viewport()->setCursor(tokenPositionAt(point) || isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
        return QTextEdit::mouseMoveEvent(event);
    }
    if ((point - *m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first, so that a release after the drag is not taken for a click.
        m_pressPoint.reset();
        dragSelection();
    }
}

void TokenField::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<QPoint> click = std::exchange(m_pressPoint, std::nullopt);
    if (!click)
        return QTextEdit::mouseReleaseEvent(event);
    const std::optional<int> position = tokenPositionAt(*click);
    // The press on the selection was no drag after all, so it now does what a click does: it
    // selects the one token, or sets the caret.
    setTextCursor(position ? cursorOver(*position, *position + 1) : cursorForPosition(*click));
}

void TokenField::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::optional<int> position = tokenPositionAt(event->position().toPoint());
    if (!position || event->button() != Qt::LeftButton)
        return QTextEdit::mouseDoubleClickEvent(event);
    if (isReadOnly())
        return;
    if (const std::optional<QString> text = m_delegate->editingString(*this, tokenAt(*position))) {
        // The empty format cuts the tie to the token's source. The text thus counts as edited, and
        // is offered to the delegate when it is accepted.
        cursorOver(*position, *position + 1).insertText(*text, {});
        setTextCursor(cursorOver(*position, *position + int(text->size())));
        m_hasTypedText = true;
    }
}

void TokenField::wheelEvent(QWheelEvent* event)
{
    if (m_isMultiLine)
        QTextEdit::wheelEvent(event);
    else
        event->ignore();
}

void TokenField::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key has no point of its own: it means the selected token, or the caret.
    const bool isClick = event->reason() == QContextMenuEvent::Mouse;
    const QTextCursor selection = textCursor();
    std::optional<int> token = isClick ? tokenPositionAt(event->pos()) : std::nullopt;
    // A token takes one position, so a selection of length 1 may be a token or a single letter.
    // `tokenAt` tells them apart.
    if (!isClick && selection.selectedText().size() == 1 && !tokenAt(selection.selectionStart()).isNil())
        token = selection.selectionStart();
    if (token && showTokenMenu(*token))
        return;

    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    extendContextMenu(*menu, (isClick ? cursorForPosition(event->pos()) : selection).position());
    menu->popup(event->globalPos());
}

// The clipboard and drags

std::unique_ptr<QMimeData> TokenField::exportSelection() const
{
    auto contents = std::make_unique<QMimeData>();
    // Plain text is written only if the delegate declines. Otherwise the contents are the
    // delegate's alone.
    if (!m_delegate->writeRepresentedObjects(*this, selectedObjects(), *contents))
        contents->setText(selectedString());
    return contents;
}

QMimeData* TokenField::createMimeDataFromSelection() const
{
    if (!m_isSelecting)
        return exportSelection().release();
    // Whatever is selected becomes the desktop's primary selection. That must not set the delegate to work, which may
    // run a program to find a token's text.
    auto* contents = new QMimeData;
    contents->setText(selectedString());
    return contents;
}

bool TokenField::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || !Pasteboard::availableType(*source, m_delegate->readableTypes(*this)).isEmpty();
}

Array TokenField::importObjects(const QMimeData& source)
{
    std::optional<Array> objects = m_delegate->readFromPasteboard(*this, source);
    if (!objects)
        objects = source.hasText() ? Array { source.text() } : Array();
    // An empty list from the delegate is an answer too: the plain text is not tried, and nothing
    // is inserted.
    return objects->isEmpty() ? *objects : m_delegate->shouldAddObjects(*this, *objects);
}

void TokenField::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    // With nothing to insert, the selection stays instead of being deleted.
    if (const Array objects = importObjects(*source); !objects.isEmpty())
        replaceWithObjects(textCursor(), objects);
}

void TokenField::dragSelection()
{
    // One object may also be a piece of plain text, hence the second test. Anything but a single
    // token is pictured as one label with the selected text, shortened in the middle if it is
    // long.
    const QPixmap picture = pictureOf(selectedObjects().size() == 1 && !tokenAt(textCursor().selectionStart()).isNil()
            ? m_delegate->look(*this, selectedObjects().firstObject())
            : TokenLook { selectedString() },
        *this);
    // The field moves its own selection when it gets the drop. Everyone else takes a copy.
    Drag::run(*this, exportSelection(), picture, { 0, fontMetrics().height() }, Qt::CopyAction);
}

Qt::DropAction TokenField::actionForDrop(const QDropEvent& event) const
{
    if (isReadOnly() || !canInsertFromMimeData(event.mimeData()))
        return Qt::IgnoreAction;
    const bool isOntoItself
        = Drag::source() == this && isInside(textCursor(), cursorForPosition(event.position().toPoint()).position());
    // A move is answered as a copy too, since `dropEvent` removes the old text itself. A drop at
    // the edge of the selection is allowed, and leaves the content as it was.
    return isOntoItself ? Qt::IgnoreAction : Qt::CopyAction;
}

void TokenField::dragMoveEvent(QDragMoveEvent* event)
{
    QTextEdit::dragMoveEvent(event);
    // After the base class, which moves the caret along and gives an answer of its own that this
    // one replaces.
    Drag::answer(*event, actionForDrop(*event));
}

void TokenField::dropEvent(QDropEvent* event)
{
    // Takes away the caret that has followed the drag.
    QDragLeaveEvent leave;
    QTextEdit::dragLeaveEvent(&leave);
    Drag::answer(*event, actionForDrop(*event));
    if (!event->isAccepted())
        return;

    const bool isMove = Drag::source() == this && !event->modifiers().testFlag(Qt::ControlModifier);
    // Read before the selection is removed. Moved objects go in as they are, without asking the
    // delegate again.
    const Array objects = isMove ? selectedObjects() : importObjects(*event->mimeData());
    QTextCursor target = cursorForPosition(event->position().toPoint());
    // Makes the removal and the insertion one step for undo. The target follows the removal: when
    // 2 to 5 moves to 9, the target has become 6 by the time of the insertion.
    target.beginEditBlock();
    if (isMove)
        textCursor().removeSelectedText();
    insertObjects(target, objects);
    target.endEditBlock();
    setTextCursor(target);
    setFocus(Qt::MouseFocusReason);
}

} // namespace kestrune
