/*
 * Loads a form by name the first time its view is wanted and makes the workflow available to it
 * under the key "workflow". Subclasses extend `loadView` and `setWorkflow`.
 */
#include "Engine/Editor/Views/Header/KTPluginHeaderViewController.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/Log.h"
#include "Platform/Widgets/Form.h"

namespace kestrune {

KTPluginHeaderViewController::KTPluginHeaderViewController(QString nibName) : m_nibName(std::move(nibName)) { }

KTPluginHeaderViewController::~KTPluginHeaderViewController()
{
    delete m_view;
}

QWidget* KTPluginHeaderViewController::view()
{
    // A failed load leaves this null, so the next call tries again and logs again.
    if (!m_view)
        m_view = loadView().release();
    return m_view;
}

std::unique_ptr<QWidget> KTPluginHeaderViewController::loadView()
{
    Error error;
    std::unique_ptr<QWidget> form = Form::load(*_KTKestruneFrameworkBundle(), m_nibName, sharedFrom(this), &error);
    if (!form)
        Log::message("%@", error);
    return form;
}

void KTPluginHeaderViewController::setWorkflow(const std::shared_ptr<KTWorkflow>& workflow)
{
    if (workflow == this->workflow())
        return;
    // Held until the end of the scope, so that the assignment happens within its lifetime.
    const auto change = changing("workflow");
    m_workflow = workflow;
}

Value KTPluginHeaderViewController::valueForKey(const QString& key) const
{
    return key == u"workflow" ? Value(workflow()) : Value();
}

} // namespace kestrune
