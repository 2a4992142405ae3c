#pragma once

#include "Application/KTGroup.h"

namespace kestrune {

/// A group that stands for a folder of workflows, for a host that lists them.
class KTWorkflowGroup : public KTGroup {
public:
    using KTGroup::KTGroup;

    static std::shared_ptr<KTWorkflowGroup> workflowGroupWithName(
        const QString& name, const Image& smallIcon = {}, const Image& largeIcon = {})
    {
        return groupWithName<KTWorkflowGroup>(name, smallIcon, largeIcon);
    }

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

protected:
    Ptr emptyCopy() const override { return std::make_shared<KTWorkflowGroup>(); }
    void copySettingsInto(KTGroup& copy) const override { static_cast<KTWorkflowGroup&>(copy).m_path = m_path; }

private:
    QString m_path;
};

} // namespace kestrune
