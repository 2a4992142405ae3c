#include "Platform/Widgets/Tokens/TokenCompleter.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>

namespace kestrune {

TokenCompleter::TokenCompleter(QWidget& field) : QCompleter(&field), m_completions(new QStringListModel(this))
{
    setModel(m_completions);
    setWidget(&field);
}

void TokenCompleter::offer(const QStringList& completions, QRect caret)
{
    if (completions.isEmpty())
        return popup()->hide();
    m_completions->setStringList(completions);
    caret.setWidth(popup()->sizeHintForColumn(0) + 2 * popup()->verticalScrollBar()->sizeHint().width());
    complete(caret);
}

bool TokenCompleter::takesKey(const QKeyEvent& event)
{
    if (!popup()->isVisible())
        return false;
    const bool hasChoice = popup()->currentIndex().isValid();
    switch (event.key()) {
    case Qt::Key_Tab:
        if (!hasChoice)
            popup()->setCurrentIndex(completionModel()->index(0, 0));
        popup()->hide();
        Q_EMIT activated(popup()->currentIndex().data().toString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        popup()->hide();
        if (hasChoice)
            Q_EMIT activated(popup()->currentIndex().data().toString());
        return hasChoice;
    case Qt::Key_Escape:
        popup()->hide();
        return true;
    default:
        return false;
    }
}

} // namespace kestrune
