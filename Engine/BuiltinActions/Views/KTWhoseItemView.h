#pragma once

#include "Platform/Objects/Subscription.h"

#include <QPointer>
#include <QWidget>

class QAbstractSlider;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kestrune {

class KTFindItemsAction;
class KTWhoseViewItem;
class PopUpButton;

/// The widgets of one row of criteria, from the library's form "KTWhoseViewItem": pop-ups of the properties, the
/// qualifiers and the values, the fields and pickers of the other values, a progress indicator, and the buttons that
/// add a row after this one and remove it. They show what the row says, and tell it what the user does.
/// Main thread only.
class KTWhoseItemView : public QWidget {
    Q_OBJECT

public:
    KTWhoseItemView(std::shared_ptr<KTWhoseViewItem> item, const std::shared_ptr<KTFindItemsAction>& action,
        QWidget* parent = nullptr);
    ~KTWhoseItemView() override;

    const std::shared_ptr<KTWhoseViewItem>& item() const { return m_item; }
    /// The form's widget of that outlet, or null.
    QWidget* outlet(const QString& name) const;

private:
    void connectControls();
    void showItem();
    void showPopUp(PopUpButton* popUp, const QStringList& names, const QString& selected,
        const std::function<QString(const QString&)>& title);

    const std::shared_ptr<KTWhoseViewItem> m_item;
    const std::weak_ptr<KTFindItemsAction> m_action;
    std::unique_ptr<QWidget> m_form;
    PopUpButton* m_propertyPopUp = nullptr;
    PopUpButton* m_qualifierPopUp = nullptr;
    PopUpButton* m_valuePopUp = nullptr;
    PopUpButton* m_sizeUnitPopUp = nullptr;
    QLineEdit* m_valueField = nullptr;
    QLineEdit* m_sizeValueField = nullptr;
    QDateEdit* m_datePicker = nullptr;
    QAbstractSlider* m_ratingIndicator = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    bool m_isShowing = false;
    Subscription m_observation;
};

} // namespace kestrune
