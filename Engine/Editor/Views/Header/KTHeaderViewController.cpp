/*
 * Builds the header strip on demand and fills it with a part chosen by the workflow's personality.
 * `view` makes the strip and calls `update`, which replaces the part, hands it the workflow and
 * puts its view into the strip. Whether the output connection is drawn is asked of the workflow
 * again after each of these steps and whenever "canRun" changes.
 */
#include "Engine/Editor/Views/Header/KTHeaderViewController.h"

#include "Engine/Editor/Views/Header/KTServicePluginHeaderViewController.h"
#include "Engine/Editor/Views/Header/KTSimpleStringPluginHeaderViewController.h"
#include "Engine/Editor/Views/Header/KTWorkflowHeaderView.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {
namespace {

std::shared_ptr<KTPluginHeaderViewController> createPluginHeader(const KTWorkflowPersonality& personality)
{
    const std::optional<KTPluginHeader> header = personality.pluginHeaderViewController();
    if (!header)
        return nullptr;
    if (header->controller == KTPluginHeader::Controller::SimpleString)
        return std::make_shared<KTSimpleStringPluginHeaderViewController>(header->headerViewString);
    if (header->controller == KTPluginHeader::Controller::Service)
        return std::make_shared<KTServicePluginHeaderViewController>(header->nibName);
    return std::make_shared<KTPluginHeaderViewController>(header->nibName);
}

} // namespace

bool KTHeaderViewController::hasHeaderViewForPersonality(const KTWorkflowPersonality* personality)
{
    return personality && personality->hasHeaderView();
}

KTHeaderViewController::KTHeaderViewController() = default;

KTHeaderViewController::~KTHeaderViewController()
{
    m_pluginHeader.reset();
    // The pointer is a `QPointer`, so it is null if a parent has already deleted the view, and
    // deleting null does nothing.
    delete m_view;
}

QWidget* KTHeaderViewController::view()
{
    if (!m_view) {
        // Set before `update`, which makes no part while there is no strip.
        m_view = new KTWorkflowHeaderView;
        update();
    }
    return m_view;
}

KTWorkflowHeaderView* KTHeaderViewController::workflowHeaderView() const
{
    return static_cast<KTWorkflowHeaderView*>(m_view.data());
}

void KTHeaderViewController::setWorkflow(const std::shared_ptr<KTWorkflow>& workflow)
{
    if (workflow == this->workflow())
        return;
    m_workflow = workflow;
    m_canRunObservation.cancel();
    if (workflow)
        m_canRunObservation = workflow->observe("canRun", [this](const Change&) { updateHeaderConnectionDrawing(); });
    // The present part is kept, even if the new workflow is of another kind. Choosing a part by
    // kind takes a call to `update`.
    if (m_pluginHeader)
        m_pluginHeader->setWorkflow(workflow);
    updateHeaderConnectionDrawing();
}

void KTHeaderViewController::update()
{
    m_pluginHeader.reset();
    const auto shown = workflow();
    const auto personality = shown ? shown->_workflowPersonality() : nullptr;
    if (m_view && hasHeaderViewForPersonality(personality.get()))
        m_pluginHeader = createPluginHeader(*personality);
    if (m_pluginHeader) {
        // Comes before `view`, so that a part which fills its controls while loading its form
        // already has the workflow.
        m_pluginHeader->setWorkflow(shown);
        if (QWidget* pluginView = m_pluginHeader->view())
            workflowHeaderView()->addPluginView(*pluginView);
    }
    updateHeaderConnectionDrawing();
}

void KTHeaderViewController::updateHeaderConnectionDrawing()
{
    if (const auto shown = workflow(); m_view)
        workflowHeaderView()->setShouldDrawHeaderConnection(
            shown && shown->_shouldShowWorkflowHeaderOutputConnection());
}

} // namespace kestrune
