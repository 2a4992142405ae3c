/*
 * Shows three check boxes that edit options of the action in the action view. A click writes the
 * new value to the action under the check box's own key, calls the matching `didToggle` method to
 * pass the news on, and reads the action back into the controls. An observation for each key
 * brings in changes made elsewhere, so the action holds the state and the boxes mirror it.
 */
#include "Engine/Editor/Views/Footers/KTShowWhenRunController.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Widgets/Beep.h"

#include <QCheckBox>
#include <QGridLayout>

namespace kestrune {
namespace {

using Self = KTShowWhenRunController;

constexpr int SmallestHeight = 54;

} // namespace

// `m_observations` is declared before the check boxes, so it already exists when their
// initializers call `addCheckBox`, which adds to it. `m_hasItems` is worked out once, here; later
// changes to the items do not reach it.
KTShowWhenRunController::KTShowWhenRunController(KTActionView& actionView)
    : QWidget(&actionView)
    , m_actionView(actionView)
    , m_ignoreInputButton(addCheckBox("ignoresInput", KTLocalized("Ignore the input"), &Self::didToggleIgnoreInput))
    , m_showWhenRunButton(
          addCheckBox("showWhenRun", KTLocalized("Ask for the settings when run"), &Self::didToggleShowWhenRun))
    , m_showSelectedItemsButton(addCheckBox(
          "showOnlySelectedItemsWhenRun", KTLocalized("Only the checked ones"), &Self::didToggleShowWhenRun))
    , m_hasItems(!createShowWhenRunItems().isEmpty())
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 2, 14, 8);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(4);
    layout->addWidget(m_ignoreInputButton, 0, 0);
    layout->addWidget(m_showWhenRunButton, 1, 0);
    layout->addWidget(m_showSelectedItemsButton, 1, 1);
    layout->setColumnStretch(2, 1);
    updateControls();
}

KTAction& KTShowWhenRunController::action() const
{
    return *m_actionView.action();
}

QCheckBox* KTShowWhenRunController::addCheckBox(const QString& key, const QString& title, void (Self::*didToggle)())
{
    auto* button = new QCheckBox(title, this);
    button->setObjectName(key);
    // `setChecked` does not send `clicked`, so `updateControls` cannot set this off again. Qt has
    // already flipped the box by now, and after a refusal `updateControls` puts it back. Without a
    // workflow view the edit goes through.
    connect(button, &QCheckBox::clicked, this, [=, this](bool isOn) {
        if (const KTWorkflowView* view = m_actionView.workflowView(); view && !view->_isEditable()) {
            Beep::play();
        } else {
            action().setValueForKey(key, isOn);
            (this->*didToggle)();
        }
        updateControls();
    });
    m_observations.push_back(
        action().observe(key, [this](const Change&) { updateControls(); }, { .delivery = Delivery::MainThread }));
    return button;
}

void KTShowWhenRunController::didToggleIgnoreInput()
{
    if (const auto workflow = action().workflow())
        workflow->actionDidChangeIgnoringInput(m_actionView.action());
}

void KTShowWhenRunController::didToggleShowWhenRun()
{
    m_actionView.updateEditingOfShowWhenRunItems();
    action().parametersChanged();
}

void KTShowWhenRunController::updateControls()
{
    const KTAction& shown = action();
    m_ignoreInputButton->setChecked(shown.ignoresInput());
    m_ignoreInputButton->setEnabled(shown.canIgnoreInput());
    m_showWhenRunButton->setChecked(shown.showWhenRun());
    m_showWhenRunButton->setEnabled(shown.canShowWhenRun());
    m_showSelectedItemsButton->setChecked(shown.showOnlySelectedItemsWhenRun());
    // Turning `showWhenRun` off disables this box but does not uncheck it.
    m_showSelectedItemsButton->setEnabled(shown.showWhenRun() && shown.canShowSelectedItemsWhenRun() && m_hasItems);
}

QList<KTShowWhenRunItem> KTShowWhenRunController::createShowWhenRunItems() const
{
    auto* bundleAction = dynamic_cast<KTBundleAction*>(&action());
    QList<KTShowWhenRunItem> items = bundleAction ? showWhenRunItems(*bundleAction) : QList<KTShowWhenRunItem>();
    // Case is folded first, so that names differing only in case compare as equal and keep the
    // order they came in.
    std::ranges::stable_sort(items, [](const KTShowWhenRunItem& first, const KTShowWhenRunItem& second) {
        return QString::localeAwareCompare(first.name.toCaseFolded(), second.name.toCaseFolded()) < 0;
    });
    const QStringList selectedNames = action().selectedShowWhenRunItemNames();
    // Matched by name, so items that share a name are selected together.
    for (KTShowWhenRunItem& item : items)
        item.selected = selectedNames.contains(item.name);
    return items;
}

QStringList KTShowWhenRunController::selectedShowWhenRunItemNames() const
{
    // Stored names that match no present item drop out: with items `Size` and `Colour` and stored
    // names `Size` and `Old`, the result is `Size`.
    QStringList names;
    for (const KTShowWhenRunItem& item : createShowWhenRunItems()) {
        if (item.selected && !item.name.isEmpty())
            names.append(item.name);
    }
    return names;
}

QSize KTShowWhenRunController::sizeHint() const
{
    // A width of 0 leaves the width hint alone; a height hint of 40 becomes 54.
    return QWidget::sizeHint().expandedTo({ 0, SmallestHeight });
}

} // namespace kestrune
