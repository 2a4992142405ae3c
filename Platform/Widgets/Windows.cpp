#include "Platform/Widgets/Windows.h"

#include "Platform/Objects/Exception.h"

#include <QApplication>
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

} // namespace

void orderFrontPanel(QWidget& panel)
{
    const QWidget* active = QApplication::activeWindow();
    if (!panel.isVisible() && active && active->windowType() == Qt::Window) {
        panel.winId();
        panel.windowHandle()->setTransientParent(active->windowHandle());
    }
    panel.show();
    panel.raise();
    panel.activateWindow();
}

void whenPlaced(QWidget& window, std::function<void()> work)
{
    new ExposureWatcher(window, std::move(work));
}

} // namespace kestrune::Windows
