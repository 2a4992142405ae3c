/*
 * Edits a smart group through a dialog that holds the changes in its own widgets until they are
 * confirmed. setSmartGroup() copies the group's values into the fields; ok() writes them back and
 * cancel() drops the group, and both let go of it before the dialog ends. The dialog's buttons
 * reach these two through accept() and reject(). The index in the order pop-up is also the index
 * in the table of orders, so both must keep the same sequence.
 */
#include "Engine/Library/Views/KTSmartGroupsController.h"

#include "Application/KTSmartGroup.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/Views/KTViewExtensions.h"
#include "Engine/Library/Views/KTSmartGroupsPredicateViewController.h"
#include "Platform/Predicates/SortDescriptor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace kestrune {
namespace {

/// In the order of the pop-up. Ties are broken by name.
constexpr struct Order {
    const char* title = nullptr;
    // Null only for "Unsorted", which descriptorsFor() turns into an empty list.
    const char* key = nullptr;
    bool ascending = false;
} orders[] = {
    { "Unsorted" },
    { "Most relevant first", "relevance", false },
    { "Least relevant first", "relevance", true },
    { "Most used first", "useCount", false },
    { "Least used first", "useCount", true },
    { "Most recently added first", "dateAdded", false },
    { "Least recently added first", "dateAdded", true },
};

int indexOfOrder(const QList<SortDescriptor>& descriptors)
{
    // Starts at 1 because the first entry has no key. Only the first descriptor counts, since the
    // second merely breaks ties: "useCount" descending gives 3, whatever follows it. An empty list
    // or an order that is not in the table gives 0, "Unsorted".
    for (int index = 1; index < std::ssize(orders) && !descriptors.isEmpty(); ++index) {
        if (descriptors.first().key == orders[index].key && descriptors.first().ascending == orders[index].ascending)
            return index;
    }
    return 0;
}

QList<SortDescriptor> descriptorsFor(const Order& order)
{
    if (!order.key)
        return {};
    return { { order.key, order.ascending }, SortDescriptor::alphabetical("name") };
}

QLayout* leftAligned(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return layout;
}

} // namespace

KTSmartGroupsController::KTSmartGroupsController(QWidget* parent)
    : QDialog(parent)
    , m_nameField(new QLineEdit(this))
    , m_criteriaSwitch(new QCheckBox(KTLocalized("&Match these criteria:"), this))
    , m_predicateViewController(new KTSmartGroupsPredicateViewController(this))
    , m_limitSwitch(new QCheckBox(KTLocalized("&Limit to"), this))
    , m_limitField(new QSpinBox(this))
    , m_orderedByPopup(new QComboBox(this))
{
    setWindowTitle(KTLocalized("Smart Group"));
    m_criteriaSwitch->setObjectName("predicateEditorEnabled");
    m_limitSwitch->setObjectName("hasItemLimit");
    m_limitField->setAccessibleName(KTLocalized("Number of items"));
    m_limitField->setRange(1, 99'999);
    m_orderedByPopup->setObjectName("orderedByPopup");
    for (const Order& order : orders)
        m_orderedByPopup->addItem(KTLocalized(order.title));

    // The check boxes start unchecked and toggled is emitted only on a change, so the matching
    // disabled state has to be set by hand.
    m_predicateViewController->setEnabled(false);
    connect(m_criteriaSwitch, &QCheckBox::toggled, m_predicateViewController, &QWidget::setEnabled);
    m_limitField->setEnabled(false);
    connect(m_limitSwitch, &QCheckBox::toggled, m_limitField, &QWidget::setEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* nameRow = new QFormLayout;
    nameRow->addRow(KTLocalized("&Name:"), m_nameField);
    auto* orderLabel = new QLabel(KTLocalized("O&rder:"), this);
    orderLabel->setBuddy(m_orderedByPopup);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(m_criteriaSwitch);
    layout->addWidget(m_predicateViewController, 1);
    layout->addLayout(leftAligned({ m_limitSwitch, m_limitField, new QLabel(KTLocalized("items"), this) }));
    layout->addLayout(leftAligned({ orderLabel, m_orderedByPopup }));
    layout->addWidget(buttons);
}

bool KTSmartGroupsController::event(QEvent* event)
{
    const bool isHandled = QDialog::event(event);
    // The criteria ask for more room as rows are added, which a dialog does not give by itself once it is shown.
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        // The sheet only grows: at a height of 400, a wish for 480 resizes it and a wish for 350
        // leaves it alone.
        if (const int wanted = sizeHint().height(); wanted > height()) {
            resize(width(), wanted);
            constrainToScreen(*this, screen(), false, true);
        }
    }
    return isHandled;
}

void KTSmartGroupsController::setSmartGroup(std::shared_ptr<KTSmartGroup> group)
{
    // Setting the same group again keeps what the user has typed so far. Null lets go of the group
    // and leaves the fields as they are.
    if (group == m_group)
        return;
    m_group = std::move(group);
    if (m_group)
        prepareToShowGroup();
}

void KTSmartGroupsController::prepareToShowGroup()
{
    m_nameField->setText(m_group->name());
    m_nameField->selectAll();
    m_nameField->setFocus();
    m_predicateViewController->setCriteria(m_group->predicate());
    // Goes through the check box, whose toggled signal also enables or disables the criteria.
    setPredicateEditorEnabled(m_group->predicate().has_value());
    m_limitSwitch->setChecked(m_group->hasItemLimit());
    // Cut down before the cast, so that a huge limit cannot overflow an int: 5,000,000,000 shows
    // as 99,999. The field's range raises anything below 1 to 1.
    m_limitField->setValue(static_cast<int>(std::min<qsizetype>(m_group->itemLimit(), m_limitField->maximum())));
    m_orderedByPopup->setCurrentIndex(indexOfOrder(m_group->assetSortDescriptors()));
}

bool KTSmartGroupsController::predicateEditorEnabled() const
{
    return m_criteriaSwitch->isChecked();
}

void KTSmartGroupsController::setPredicateEditorEnabled(bool enabled)
{
    m_criteriaSwitch->setChecked(enabled);
}

void KTSmartGroupsController::ok()
{
    // Takes in a number that is still being typed, so that value() below is up to date.
    m_limitField->interpretText();
    // Emptying m_group first means that a second call writes nothing. Without a group the sheet
    // still ends as confirmed.
    if (const auto group = std::exchange(m_group, nullptr)) {
        group->setName(m_nameField->text());
        group->setPredicate(predicateEditorEnabled() ? m_predicateViewController->criteria() : std::nullopt);
        group->setHasItemLimit(m_limitSwitch->isChecked());
        // Stored even when the limit is switched off, so the number is there again the next time
        // the group is shown.
        group->setItemLimit(m_limitField->value());
        group->setAssetSortDescriptors(descriptorsFor(orders[m_orderedByPopup->currentIndex()]));
    }
    done(Confirmed);
}

void KTSmartGroupsController::cancel()
{
    m_group.reset();
    // Cancelled is -1 and not QDialog::Rejected, which is 0, so Qt emits finished() but not
    // rejected().
    done(Cancelled);
}

} // namespace kestrune
