#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kestrune {

class KTSmartGroup;
class KTSmartGroupsPredicateViewController;

/// The sheet in which the user sets a smart group's name, criteria, limit and order. Give it a group and hand it to
/// `Sheets::begin`; make a new one each time. The group changes only when the user confirms. Main thread only.
class KTSmartGroupsController : public QDialog {
public:
    /// The codes with which the sheet ends.
    static constexpr int Confirmed = 1;
    static constexpr int Cancelled = -1;

    explicit KTSmartGroupsController(QWidget* parent = nullptr);

    /// Null again once the sheet has ended.
    const std::shared_ptr<KTSmartGroup>& smartGroup() const { return m_group; }
    void setSmartGroup(std::shared_ptr<KTSmartGroup> group);

    /// Whether the group is to have criteria at all.
    bool predicateEditorEnabled() const;
    void setPredicateEditorEnabled(bool enabled);

    void ok();
    void cancel();
    void accept() override { ok(); }
    void reject() override { cancel(); }

protected:
    bool event(QEvent* event) override;

private:
    void prepareToShowGroup();

    std::shared_ptr<KTSmartGroup> m_group;
    QLineEdit* m_nameField;
    QCheckBox* m_criteriaSwitch;
    KTSmartGroupsPredicateViewController* m_predicateViewController;
    QCheckBox* m_limitSwitch;
    QSpinBox* m_limitField;
    QComboBox* m_orderedByPopup;
};

} // namespace kestrune
