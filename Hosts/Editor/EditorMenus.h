#pragma once

#include <QList>

class QAction;
class QMenuBar;

namespace kestrune {

/// Fills a window's menu bar. Its items send their commands along the responder chain, except for the Workflow menu,
/// which shows the window's own items.
void addEditorMenus(QMenuBar& bar, const QList<QAction*>& workflowItems);

} // namespace kestrune
