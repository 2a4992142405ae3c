#pragma once

#include <QList>

class QAction;
class QMenuBar;

namespace kestrune {

/// Fills a window's menu bar. Its items send their commands along the responder chain, except for those of the
/// Workflow menu and the panes' items at the end of the Window menu, which are the window's own.
void addEditorMenus(QMenuBar& bar, const QList<QAction*>& workflowItems, const QList<QAction*>& paneItems);

} // namespace kestrune
