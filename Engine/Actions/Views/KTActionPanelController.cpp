/*
 * Shows an action's view in a dialog and carries the confirmed values back to the action. The
 * dialog works on a copy of the action, so cancelling leaves the original's parameters alone.
 * create prepares the copy and its view, the constructor lays them out and takes a snapshot of the
 * parameters, and accept compares with that snapshot before handOver writes to the original. Hooks
 * set off by window events are queued, so that they run after the event has been dealt with.
 */
#include "Engine/Actions/Views/KTActionPanelController.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/Views/KTShowWhenRunItem.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/Views/KTVariablesEditorController.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/MainThread.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Sheets.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>

namespace kestrune {

namespace {

constexpr char RunnerBundleIdentifier[] = "com.vantrel.KestruneRunner";
constexpr int minimumPanelWidth = 440;

/// Holds the action's view. To the action it is a box, so that it gets the hooks of a view that is shown.
class KTActionPanelActionView : public QWidget, public KTActionBox {
public:
    explicit KTActionPanelActionView(QWidget& view)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(&view);
    }

    void updateParameters() override { }
    void setCollapsed(bool) override { }
};

void showValuesInPlaceOfVariables(KTBundleAction& action)
{
    // Without a result the parameters stay as they are.
    if (const std::optional<Dictionary> evaluated = action.createRuntimeParameters())
        action.setParameters(*evaluated);
    const Dictionary parameters = action.parameters();
    for (const auto& [key, value] : action.parameterProperties()) {
        if (!parameters.containsKey(key))
            continue;
        Dictionary entry = value.toDictionary();
        // A token field is given its text here as well as in the parameters. If a variable came
        // out as "Hello", the entry holds "Hello" too, as a deep copy that shares nothing with the
        // parameters.
        if (entry.containsKey(KTParameterPropertyKey::TokenizedValue))
            entry.set(KTParameterPropertyKey::TokenizedValue, parameters[key].deepCopy());
        entry.remove(KTParameterPropertyKey::VariableUUIDsInMenu);
        entry.remove(KTParameterPropertyKey::SelectedVariableUUID);
    }
}

/// Leaves one row for each item. The other controls stay, hidden, because the action may still use them.
void showOnlyItems(QWidget& view, const QList<KTShowWhenRunItem>& items)
{
    if (items.isEmpty())
        return;
    // Qt lets a widget have one layout, so the old one must go before the rows can be installed.
    // Deleting it does not delete the widgets that it arranged.
    delete view.layout();
    for (QWidget* subview : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        subview->hide();
    // The form's own minimum would keep the panel as large as it was with every control showing.
    view.setMinimumSize(0, 0);

    auto* rows = new QVBoxLayout(&view);
    for (const KTShowWhenRunItem& item : items) {
        auto* row = new QHBoxLayout;
        rows->addLayout(row);
        for (QWidget* subview : item.views) {
            // A widget that cannot say what it needs keeps the size that its form gave it.
            if (const QSize hint = subview->sizeHint(); hint.width() < 10 || hint.height() < 10)
                subview->setFixedSize(subview->size());
            // Each view goes in at the front, so a row shows its views in reverse: a field
            // followed by its label in the list puts the label on the left. Labels take no extra
            // width; the other views share it.
            row->insertWidget(0, subview, subview->inherits("QLabel") ? 0 : 1);
            subview->show();
        }
    }
}

/// Only the values that the user changed are stored: the others are what the action's variables gave this run, and
/// storing them would put those values in place of the variables for good.
void handOver(const Dictionary& confirmed, const QStringList& changed, KTBundleAction& action)
{
    Dictionary stored = action.definition().ensureDictionary(KTActionKey::Parameters);
    Dictionary ofRun = action.parameters().copy();
    for (const auto& [key, value] : confirmed) {
        // The copy's value is passed over, and the run keeps the one that the action already had.
        if (key == KTTemporaryItemsPathParameter)
            continue;
        // The run gets every other confirmed value, changed or not. If "text" was left at "Hello"
        // and "count" went from 3 to 5, the run gets both, but only "count" reaches the
        // definition.
        ofRun.set(key, value);
        if (!changed.contains(key))
            continue;
        // The tokenized value is kept beside the plain one, so both have to change together.
        if (action.parameterKeyIsBoundToKTTokenField(key))
            action.parameterProperties().ensureDictionary(key).set(KTParameterPropertyKey::TokenizedValue, value);
        stored.set(key, value);
    }
    action.setRuntimeParameters(ofRun);
    action._parametersUpdated();
}

} // namespace

// False stands for a cancelled panel, a stopped action and an action for which no panel could be
// made.
bool KTRunActionPanel(const std::shared_ptr<KTBundleAction>& action)
{
    return MainThread::evaluate([&] {
        auto panel = KTActionPanelController::create(action);
        if (!panel)
            return false;
        // The stop may come on another thread, so the dialog is touched only in the posted call.
        // By then it may be gone, in which case the QPointer is null and nothing happens.
        const Subscription stopping = action->whenStopped([shown = std::make_shared<QPointer<QDialog>>(panel.get())] {
            MainThread::post([shown] {
                if (*shown)
                    (*shown)->reject();
            });
        });
        return Sheets::run(nullptr, std::move(panel)) == QDialog::Accepted;
    });
}

std::unique_ptr<KTActionPanelController> KTActionPanelController::create(const std::shared_ptr<KTBundleAction>& action)
{
    // An action without a nib gets no copy and so no panel.
    const auto copy = action->_hasNib() ? std::dynamic_pointer_cast<KTBundleAction>(action->copy()) : nullptr;
    if (!copy)
        return nullptr;
    copy->setWorkflow(action->workflow());
    copy->setRunner(action->runner());
    // Done before the view is first asked for below, so that it finds values where the variables
    // were.
    showValuesInPlaceOfVariables(*copy);
    if (!copy->view())
        return nullptr;
    return std::unique_ptr<KTActionPanelController>(new KTActionPanelController(action, copy));
}

KTActionPanelController::KTActionPanelController(
    std::shared_ptr<KTBundleAction> action, std::shared_ptr<KTBundleAction> panelAction)
    : m_action(std::move(action))
    , m_panelAction(std::move(panelAction))
{
    setWindowTitle(m_panelAction->name());
    setMinimumWidth(minimumPanelWidth);
    // The runner process has no other window by which the user could find this one.
    setWindowFlag(Qt::WindowStaysOnTopHint, Bundle::mainBundle()->identifier() == RunnerBundleIdentifier);

    m_panelAction->_parametersUpdated();
    QWidget& view = *m_panelAction->view();
    if (m_panelAction->showOnlySelectedItemsWhenRun())
        showOnlyItems(view, selectedShowWhenRunItems(*m_panelAction));

    auto* buttons = new QDialogButtonBox;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new KTActionPanelActionView(view), 1);
    layout->addWidget(buttons);
    const QStringList titles = withMnemonics({ KTLocalized("Cancel"), KTLocalized("Continue") });
    buttons->addButton(titles[0], QDialogButtonBox::RejectRole);
    buttons->addButton(titles[1], QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Taken last, so that whatever _parametersUpdated altered counts as shown and not as the
    // user's change. It is a deep copy because an edit within a nested value would otherwise alter
    // the snapshot as well.
    m_shownParameters = m_panelAction->parameters().deepCopy();
}

KTActionPanelController::~KTActionPanelController()
{
    // Removed by hand, since the controller that made the sheet is a member and would be destroyed
    // before the dialog's children.
    delete m_variablesEditorSheet;
    m_panelAction->setWorkflow({});
    m_panelAction->setRunner({});
}

void KTActionPanelController::accept()
{
    // A control may keep what is being typed to itself until it loses the keyboard.
    if (QWidget* editing = focusWidget())
        editing->clearFocus();
    const bool isHandedOver = logExceptions([&] {
        QStringList changed;
        // Compared before the two steps below. A key that only they alter reaches the run but is
        // not stored in the definition.
        for (const auto& [key, value] : m_panelAction->parameters()) {
            if (value != m_shownParameters[key])
                changed.append(key);
        }
        if (const std::optional<Dictionary> evaluated = m_panelAction->createRuntimeParameters())
            m_panelAction->setParameters(*evaluated);
        m_panelAction->_updateParameters();
        handOver(m_panelAction->parameters().deepCopy(), changed, *m_action);
    });
    // If the values could not be handed over, the panel closes as if cancelled.
    done(isHandedOver ? Accepted : Rejected);
}

KTVariablesEditorController& KTActionPanelController::variablesEditorController()
{
    if (!m_variablesEditorController)
        m_variablesEditorController = std::make_unique<KTVariablesEditorController>();
    return *m_variablesEditorController;
}

void KTActionPanelController::editVariable(const std::shared_ptr<KTVariable>& variable, QWidget*, std::optional<QPoint>)
{
    // One sheet at a time: a further request is ignored while the first is there.
    if (!variable || m_variablesEditorSheet)
        return;
    KTVariablesEditorController& controller = variablesEditorController();
    controller.setWorkflow(m_panelAction->workflow());
    controller.setVariable(variable);
    std::unique_ptr<QDialog> sheet = controller.createSheet();
    // Only for reference, as Sheets::begin takes over the sheet itself.
    m_variablesEditorSheet = sheet.get();
    Sheets::begin(this, std::move(sheet));
}

void KTActionPanelController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window returns. They do
    // not open the action's view again.
    if (event->spontaneous())
        return;
    const auto open = [this] {
        raise();
        activateWindow();
        logExceptions([&] { m_panelAction->_opened(); });
    };
    // With the panel as its context, the queued call is dropped if the panel is destroyed first.
    QMetaObject::invokeMethod(this, open, Qt::QueuedConnection);
}

void KTActionPanelController::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The same event also reports that the window has lost its activation, which calls no hook.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    const auto activate = [this] {
        // An exception must not escape into Qt's event loop. One from willBecomeActive also skips
        // _activated.
        logExceptions([&] {
            m_panelAction->willBecomeActive();
            m_panelAction->_activated();
        });
    };
    QMetaObject::invokeMethod(this, activate, Qt::QueuedConnection);
}

} // namespace kestrune
