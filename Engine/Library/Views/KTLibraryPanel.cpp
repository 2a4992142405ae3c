/*
 * Puts a library pane into a tool window, hands queries and display commands on to that pane, and
 * keeps the window's frame in the user defaults. The shared panel is made on first request;
 * closing it tells the responders, and a later `orderFront` shows the same panel with its state.
 */
#include "Engine/Library/Views/KTLibraryPanel.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Core/Views/KTViewExtensions.h"
#include "Engine/Library/Views/KTLibraryViewController.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/Windows.h"

#include <QAction>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrune {

namespace {

KTLibraryPanel* sharedPanel = nullptr;

} // namespace

KTLibraryPanel& KTLibraryPanel::sharedLibraryPanel()
{
    if (!sharedPanel)
        sharedPanel = new KTLibraryPanel;
    return *sharedPanel;
}

void KTLibraryPanel::resetSharedForTesting()
{
    // The old panel goes when the event loop next runs, but the pointer is cleared at once, so the
    // next request does not get it.
    if (sharedPanel)
        sharedPanel->deleteLater();
    sharedPanel = nullptr;
}

KTLibraryPanel::KTLibraryPanel() : QWidget(nullptr, Qt::Tool), m_libraryViewController(new KTLibraryViewController)
{
    setWindowTitle(KTLocalized("Kestrune Library"));
    setMinimumSize(316, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_libraryViewController);

    // `restoreGeometry` fails when nothing usable was saved, as on a first run; the panel then
    // starts 50 points in from the corner of the available area.
    if (!restoreGeometry(UserDefaults::standard().value(KTLibraryPanelPosition).toData()))
        setGeometry({ screen()->availableGeometry().topLeft() + QPoint(50, 50), QSize(357, 600) });
    constrainToScreen(*this, screen(), true, true);
    m_libraryViewController->find();
}

KTAbstractActionList KTLibraryPanel::selectedActions() const
{
    return m_libraryViewController->selectedActions();
}

KTVariableList KTLibraryPanel::selectedVariables() const
{
    return m_libraryViewController->selectedVariables();
}

void KTLibraryPanel::displayActions()
{
    m_libraryViewController->displayActions();
    orderFront();
}

void KTLibraryPanel::displayVariables()
{
    m_libraryViewController->displayVariables();
    orderFront();
}

void KTLibraryPanel::displayActionsByApplication()
{
    m_libraryViewController->displayActionsByApplication();
    orderFront();
}

void KTLibraryPanel::displayActionsByCategory()
{
    m_libraryViewController->displayActionsByCategory();
    orderFront();
}

void KTLibraryPanel::orderFront()
{
    Windows::orderFrontPanel(*this);
}

void KTLibraryPanel::closeEvent(QCloseEvent*)
{
    // Lives on the stack, so a receiver can read its property during `send` but must not keep it.
    QObject sender;
    sender.setProperty(KTShowingLibraryProperty, false);
    ResponderChain::send(KTSetShowingLibraryCommand, &sender, this);
}

void KTLibraryPanel::saveFrame()
{
    // Frames set while the panel is hidden, as in the constructor, do not replace the saved one.
    if (isVisible())
        UserDefaults::standard().set(KTLibraryPanelPosition, saveGeometry());
}

void orderFrontKestruneLibraryPanel(const QObject* sender)
{
    KTLibraryPanel& panel = KTLibraryPanel::sharedLibraryPanel();
    if (qobject_cast<const QAction*>(sender) && panel.isVisible())
        panel.close();
    else
        panel.orderFront();
}

} // namespace kestrune
