#pragma once

#include "Platform/Objects/Subscription.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace kestrune {

class KTPluginHeaderViewController;
class KTWorkflow;
class KTWorkflowHeaderView;
class KTWorkflowPersonality;

/// The strip above the first action of a workflow whose input comes from outside, with the kind's own text or controls
/// in its middle. The workflow view owns it. Main thread only.
class KTHeaderViewController {
public:
    static bool hasHeaderViewForPersonality(const KTWorkflowPersonality* personality);

    KTHeaderViewController();
    /// Deletes the view, whatever its parent.
    ~KTHeaderViewController();

    /// Made on first use, without a parent.
    QWidget* view();
    /// Null before `view`.
    KTWorkflowHeaderView* workflowHeaderView() const;
    KTPluginHeaderViewController* pluginHeaderViewController() const { return m_pluginHeader.get(); }

    /// Not owned.
    std::shared_ptr<KTWorkflow> workflow() const { return m_workflow.lock(); }
    void setWorkflow(const std::shared_ptr<KTWorkflow>& workflow);
    /// Makes the kind's part anew.
    void update();
    void updateHeaderConnectionDrawing();

private:
    std::weak_ptr<KTWorkflow> m_workflow;
    std::shared_ptr<KTPluginHeaderViewController> m_pluginHeader;
    QPointer<QWidget> m_view;
    Subscription m_canRunObservation;
};

} // namespace kestrune
