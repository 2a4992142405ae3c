#pragma once

#include "Engine/Editor/Views/Header/KTPluginHeaderViewController.h"

class QAbstractButton;
class QComboBox;

namespace kestrune {

class KTPathPopUpButton;
class KTServiceWorkflowMetaData;
class KTType;

/// The header of a service: what it receives, in which application, and whether its output replaces the selected text.
///
/// Its form can also bind to "serviceReceivesLabelText", "inputProcessingTitles" and
/// "shouldEnableReplaceSelectedCheckbox".
class KTServicePluginHeaderViewController : public KTPluginHeaderViewController {
public:
    using KTPluginHeaderViewController::KTPluginHeaderViewController;

    void setWorkflow(const std::shared_ptr<KTWorkflow>& workflow) override;
    Value valueForKey(const QString& key) const override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    /// Null without a workflow, and while the workflow is becoming one of another kind.
    std::shared_ptr<KTServiceWorkflowMetaData> _serviceWorkflowMetaData() const;
    bool _shouldEnableReplaceSelectedCheckbox() const;

    void _setupControls();
    void _setupTypeMenu();
    void addTypeGroup(const QString& title, const QList<std::shared_ptr<KTType>>& types);
    void applicationWasChosen();
    void inputTypeWasChosen();
    void updateReplaceSelectedCheckbox();

    QPointer<KTPathPopUpButton> m_appPopUpButton;
    QPointer<QComboBox> m_inputPopUpButton;
    QPointer<QAbstractButton> m_replacesButton;
    Subscription m_canRunObservation;
    bool m_stateOfOutputCheckboxWhenLastEnabled = false;
};

} // namespace kestrune
