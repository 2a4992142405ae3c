#pragma once

#include "Platform/Objects/Value.h"

#include <QPointer>
#include <QWidget>

namespace kestrune {

class KTWorkflow;

/// A kind's own part of the workflow header. By itself it shows one of the library's forms, whose controls are bound
/// to key paths that start with "workflow". Made with `std::make_shared`. Main thread only.
class KTPluginHeaderViewController : public Object {
public:
    explicit KTPluginHeaderViewController(QString nibName = {});
    /// Deletes the view, whatever its parent.
    ~KTPluginHeaderViewController() override;

    /// Made on first use. Null when the form cannot be loaded.
    QWidget* view();

    /// Not owned.
    std::shared_ptr<KTWorkflow> workflow() const { return m_workflow.lock(); }
    virtual void setWorkflow(const std::shared_ptr<KTWorkflow>& workflow);

    Value valueForKey(const QString& key) const override;

protected:
    virtual std::unique_ptr<QWidget> loadView();

private:
    const QString m_nibName;
    std::weak_ptr<KTWorkflow> m_workflow;
    QPointer<QWidget> m_view;
};

} // namespace kestrune
