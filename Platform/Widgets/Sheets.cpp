#include "Platform/Widgets/Sheets.h"

#include "Platform/Objects/Exception.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

namespace kestrune::Sheets {

namespace {

constexpr char QueueName[] = "sheetQueue";

/// The sheets of one window, which owns it. The first is the one that is shown.
class SheetQueue : public QObject {
public:
    explicit SheetQueue(QObject& holder) : QObject(&holder) { setObjectName(QueueName); }

    static SheetQueue* of(const QObject& holder)
    {
        return static_cast<SheetQueue*>(holder.findChild<QObject*>(QueueName, Qt::FindDirectChildrenOnly));
    }

    QDialog* current() const { return m_sheets.value(0); }

    void add(QDialog* sheet, std::function<void(int)> handler)
    {
        m_sheets.append(sheet);
        const auto finish = [this, sheet, handler = std::move(handler)](int code) {
            const bool hadKeyboard = !QApplication::activeWindow() || QApplication::activeWindow() == sheet;
            m_sheets.removeAll(sheet);
            sheet->deleteLater();
            // First, because the handler may destroy the window.
            showNext();
            // Without a window manager, nothing else hands the keyboard back to the window.
            auto* window = qobject_cast<QWidget*>(parent());
            if (hadKeyboard && !current() && window && window->isVisible())
                window->activateWindow();
            if (handler)
                logExceptions([&] { handler(code); });
        };
        connect(sheet, &QDialog::finished, this, finish, Qt::SingleShotConnection);
        connect(sheet, &QObject::destroyed, this, &SheetQueue::showNext, Qt::QueuedConnection);
        showNext();
    }

private:
    void showNext()
    {
        m_sheets.removeAll(nullptr);
        if (QDialog* sheet = current())
            sheet->show();
    }

    QList<QPointer<QDialog>> m_sheets;
};

} // namespace

void begin(QWidget* view, std::unique_ptr<QDialog> sheet, std::function<void(int)> handler)
{
    QWidget* window = view ? view->window() : nullptr;
    sheet->setParent(window, sheet->windowFlags() | Qt::Dialog);
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);

    QObject& holder = window ? static_cast<QObject&>(*window) : *qApp;
    SheetQueue* queue = SheetQueue::of(holder);
    (queue ? queue : new SheetQueue(holder))->add(sheet.release(), std::move(handler));
}

int run(QWidget* view, std::unique_ptr<QDialog> sheet, std::function<void(int)> handler)
{
    QEventLoop loop;
    std::optional<int> result;
    const QPointer<QDialog> shown = sheet.get();
    QObject::connect(shown, &QObject::destroyed, &loop, &QEventLoop::quit);
    begin(view, std::move(sheet), [&](int code) {
        result = code;
        loop.quit();
        if (handler)
            handler(code);
    });
    if (!result)
        loop.exec(QEventLoop::DialogExec);
    // The application is quitting, and the handler must not outlive this call.
    if (!result && shown)
        delete shown;
    return result.value_or(QDialog::Rejected);
}

QDialog* attachedSheet(const QWidget& view)
{
    const SheetQueue* queue = SheetQueue::of(*view.window());
    return queue ? queue->current() : nullptr;
}

} // namespace kestrune::Sheets
