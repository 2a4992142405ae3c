#include "Platform/Widgets/Windows.h"

#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kestrune::Windows {
namespace {

class ExposureWatcher : public QObject {
public:
    ExposureWatcher(QWidget& window, std::function<void()> work)
        : QObject(&window)
        , m_window(*window.windowHandle())
        , m_work(std::move(work))
    {
        m_window.installEventFilter(this);
        check();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            check();
        return false;
    }

private:
    void check()
    {
        if (!m_window.isExposed())
            return;
        m_window.removeEventFilter(this);
        QTimer::singleShot(0, parent(), [work = std::move(m_work)] { logExceptions(work); });
        deleteLater();
    }

    QWindow& m_window;
    std::function<void()> m_work;
};

void addItems(const QList<QAction*>& items, QList<QAction*>& all)
{
    for (QAction* item : items) {
        all.append(item);
        if (item->menu())
            addItems(item->menu()->actions(), all);
    }
}

QList<QAction*> menuItemsOf(const QWidget& window)
{
    QList<QAction*> items;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        addItems(bar->actions(), items);
    return items;
}

/// The menus belong to the main window, and so do their shortcuts. While a panel has the keyboard, those that nothing
/// in it takes still work, as they would on a desktop with a single menu bar.
class MenuShortcutsForPanel : public QObject {
public:
    explicit MenuShortcutsForPanel(QWidget& panel) : QObject(&panel) { panel.installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Key presses come here after every widget of the panel has let them go by.
        if (event->type() != QEvent::KeyPress || object != parent())
            return false;
        const QWidget* window = ResponderChain::mainWindow();
        if (!window)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(QKeyCombination(press->modifiers() & ~Qt::KeypadModifier, Qt::Key(press->key())));
        for (QAction* item : menuItemsOf(*window)) {
            if (item->isEnabled() && item->isVisible() && item->shortcuts().contains(pressed)) {
                item->trigger();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void orderFrontPanel(QWidget& panel)
{
    const QWidget* active = QApplication::activeWindow();
    if (!panel.isVisible() && active && active->windowType() == Qt::Window) {
        panel.winId();
        panel.windowHandle()->setTransientParent(active->windowHandle());
    }
    const QObjectList& children = panel.children();
    if (std::ranges::none_of(children, [](QObject* child) { return dynamic_cast<MenuShortcutsForPanel*>(child); }))
        new MenuShortcutsForPanel(panel);
    // The first call notes the window that is active now, before the panel takes the keyboard.
    ResponderChain::mainWindow();
    panel.show();
    panel.raise();
    panel.activateWindow();
}

void whenPlaced(QWidget& window, std::function<void()> work)
{
    new ExposureWatcher(window, std::move(work));
}

} // namespace kestrune::Windows
