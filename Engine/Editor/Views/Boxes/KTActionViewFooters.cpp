#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionFooterBar.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/Footers/KTActionShowWhenRunOverlayView.h"
#include "Engine/Editor/Views/Footers/KTResultsViewController.h"
#include "Engine/Editor/Views/Footers/KTShowWhenRunController.h"
#include "Engine/Editor/Views/KTWorkflowView.h"

// The panes below a box's footer bar.

namespace kestrune {

QWidget* KTActionView::currentFooterView() const
{
    if (m_footer == Footer::Results)
        return m_results;
    return m_footer == Footer::ShowWhenRun ? m_showWhenRun : nullptr;
}

KTResultsViewController& KTActionView::resultsViewController()
{
    if (!m_results) {
        m_results = new KTResultsViewController(this);
        m_results->hide();
        m_results->setAction(m_action);
        connect(m_results, &KTResultsViewController::outputChanged, this, &KTActionView::setResultsOverlayViewString);
    }
    return *m_results;
}

KTShowWhenRunController& KTActionView::showWhenRunController()
{
    if (!m_showWhenRun) {
        m_showWhenRun = new KTShowWhenRunController(*this);
        m_showWhenRun->hide();
    }
    return *m_showWhenRun;
}

void KTActionView::showFooter(Footer footer)
{
    if (QWidget* pane = currentFooterView(); pane && footer != m_footer) {
        if (pane->isAncestorOf(window()->focusWidget()))
            setFocus();
        pane->hide();
    }
    m_footer = footer;
    if (footer == Footer::Results)
        resultsViewController().setZoomValue(KTResultsViewController::DefaultZoom);
    else if (footer == Footer::ShowWhenRun)
        showWhenRunController();
    if (m_results)
        m_results->setShowingResultsView(isShowingResultsView());
    if (QWidget* pane = currentFooterView())
        pane->setHidden(m_isCollapsed);

    m_footerBar->showFooter(footer);
    setResultsOverlayViewString();
    updateEditingOfShowWhenRunItems();
    heightDidChange();
    if (footer != Footer::None && m_workflowView)
        m_workflowView->scrollToAction(m_action);
}

// Results

void KTActionView::showResults()
{
    const bool canShow = isActionEnabled() && !m_isCollapsed && !isPlaceholder();
    if (canShow)
        showFooter(Footer::Results);
    else
        m_footerBar->showFooter(m_footer);
}

void KTActionView::hideResults()
{
    if (isActionEnabled() && !m_isCollapsed && isShowingResultsView())
        showFooter(Footer::None);
}

void KTActionView::toggleResults()
{
    if (isShowingResultsView())
        hideResults();
    else
        showResults();
}

QString KTActionView::resultsOverlayString() const
{
    switch (m_displayState) {
    case DisplayState::Running:
        return KTLocalized("Action is running.");
    case DisplayState::Stopped:
        return KTLocalized("Action stopped.");
    case DisplayState::Failed:
        return KTLocalized("Action failed.");
    case DisplayState::Idle:
    case DisplayState::Finished:
        break;
    }
    const Value output = m_action->output();
    if (m_displayState == DisplayState::Idle && !m_action->hasBeenRun())
        return output.isNil() ? KTLocalized("Run workflow to see results.") : QString();
    return output.isNil() || output.isEmpty() ? KTLocalized("No results produced.") : QString();
}

void KTActionView::setResultsOverlayViewString()
{
    if (isShowingResultsView())
        m_results->setOverlayString(resultsOverlayString());
}

// Showing when run

void KTActionView::toggleShowWhenRun()
{
    showFooter(m_footer == Footer::ShowWhenRun ? Footer::None : Footer::ShowWhenRun);
}

void KTActionView::updateEditingOfShowWhenRunItems()
{
    setEditingShowWhenRunItems(m_footer == Footer::ShowWhenRun && !m_isCollapsed && m_action->showWhenRun()
        && m_action->showOnlySelectedItemsWhenRun());
}

void KTActionView::setEditingShowWhenRunItems(bool isEditing)
{
    if (std::exchange(m_isEditingShowWhenRunItems, isEditing) == isEditing)
        return;
    if (isEditing)
        beginEditingShowWhenRunItems();
    else
        endEditingShowWhenRunItems();
    layOut();
}

void KTActionView::beginEditingShowWhenRunItems()
{
    auto* action = dynamic_cast<KTBundleAction*>(m_action.get());
    if (!action || !hostedView() || !isEditable())
        return;
    const QStringList selectedNames = action->selectedShowWhenRunItemNames();
    for (KTShowWhenRunItem& item : showWhenRunItems(*action)) {
        item.selected = selectedNames.contains(item.name);
        m_showWhenRunOverlays.append(new KTActionShowWhenRunOverlayView(item, *this, [this] {
            // At once, so that a document saved while the pane is open has the choice.
            storeSelectedShowWhenRunItemNames();
            m_action->parametersChanged();
        }));
    }
}

void KTActionView::endEditingShowWhenRunItems()
{
    if (m_showWhenRunOverlays.isEmpty())
        return;
    storeSelectedShowWhenRunItemNames();
    qDeleteAll(std::exchange(m_showWhenRunOverlays, {}));
}

void KTActionView::storeSelectedShowWhenRunItemNames()
{
    QStringList names;
    for (const KTActionShowWhenRunOverlayView* overlay : std::as_const(m_showWhenRunOverlays)) {
        if (const KTShowWhenRunItem& item = overlay->showWhenRunItem(); item.selected && !item.name.isEmpty())
            names.append(item.name);
    }
    m_action->setSelectedShowWhenRunItemNames(names);
}

} // namespace kestrune
