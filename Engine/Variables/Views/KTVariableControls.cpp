/*
 * Holds the rules that the controls showing variables share, so that tokens, menus and editors
 * behave alike in them. A text is split into tokens here, a variable is turned into a coloured
 * menu item, and a request to edit one is passed to the nearest widget that can open the editor.
 * `KTVariableNotices::observe` narrows application-wide notifications to the control's own
 * workflow. Nothing is kept between calls except the compiled token pattern; a control holds its
 * own subscription.
 */
#include "Engine/Variables/Views/KTVariableControls.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Variables/Views/KTVariableEditing.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTRunner.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Widgets/Binding.h"

#include <QMenu>
#include <QRegularExpression>

namespace kestrune {

namespace {

KTVariableEditing* editingFor(const KTWorkflow& workflow, QWidget& control)
{
    // The search starts at the control itself, so a nearer editor host takes precedence over the
    // workflow's view. The result is null when neither exists, and `KTEditVariable` then does
    // nothing.
    for (QWidget* widget = &control; widget; widget = widget->parentWidget()) {
        if (auto* editing = dynamic_cast<KTVariableEditing*>(widget))
            return editing;
    }
    const auto controller = std::dynamic_pointer_cast<KTWorkflowController>(workflow.workflowController());
    return controller ? dynamic_cast<KTVariableEditing*>(controller->workflowView()) : nullptr;
}

} // namespace

TokenLook KTTokenLookForVariable(const KTVariable& variable)
{
    if (variable.isEditable()) {
        return { variable.name(), QColor::fromRgbF(0.5569f, 0.6863f, 0.7961f),
            QColor::fromRgbF(0.3490f, 0.5451f, 0.9255f), QColor::fromRgbF(0.3843f, 0.5725f, 0.7294f, 0.75f) };
    }
    return { variable.name(), QColor::fromRgbF(0.6235f, 0.5882f, 0.8078f), QColor::fromRgbF(0.5686f, 0.4274f, 0.7882f),
        QColor::fromRgbF(0.4902f, 0.4431f, 0.7096f, 0.75f) };
}

Array KTTokenPiecesOfString(const QString& text)
{
    static const QRegularExpression token(R"(\$\([^()]+\))");
    Array pieces;
    qsizetype end = 0;
    // "Hi $(A), bye" gives "Hi ", "$(A)" and ", bye": the match runs from 3 to 7, and `end`
    // carries the 7 on to the remaining text. "$()" and a token with parentheses inside do not
    // match and stay text.
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        pieces.append(nilIfEmpty(text.mid(end, match.capturedStart() - end)));
        pieces.append(match.captured());
        end = match.capturedEnd();
    }
    pieces.append(nilIfEmpty(text.mid(end)));
    return pieces;
}

void KTEditVariable(const KTWorkflow& workflow, const std::shared_ptr<KTVariable>& variable, QWidget& control,
    std::optional<QPoint> mouseClick)
{
    if (KTVariableEditing* editing = editingFor(workflow, control))
        editing->editVariable(variable, &control, mouseClick);
}

void KTAddValueItem(QMenu& menu, const QString& text)
{
    // A variable may hold the whole output of an action.
    constexpr qsizetype maximumLength = 500;
    const QFontMetrics metrics = menu.fontMetrics();
    // Cutting comes first, so that a huge value is neither simplified nor measured in full.
    // `simplified` turns line breaks into spaces, which keeps the item on one line. The ampersands
    // are doubled last, because Qt would take a single one as a shortcut mark, and the doubling
    // must not count towards the width.
    QString line = metrics.elidedText(text.left(maximumLength).simplified(), Qt::ElideRight, 25 * metrics.height());
    menu.addAction(line.replace("&", "&&"))->setEnabled(false);
}

void KTFillVariableMenu(QMenu& menu, const std::shared_ptr<KTWorkflow>& workflow,
    const std::shared_ptr<KTVariable>& variable, QWidget& control, std::optional<QPoint> mouseClick)
{
    // The command may run after the variable or the workflow has gone, so both are checked again
    // at that moment. The control is held by reference; passing it to `addAction` as the context
    // ends the connection when the control is destroyed.
    const auto edit = [weakWorkflow = std::weak_ptr(workflow), variable, &control, mouseClick] {
        if (const auto workflow = weakWorkflow.lock(); workflow && workflow->containsVariable(variable))
            KTEditVariable(*workflow, variable, control, mouseClick);
    };
    for (const KTVariableMenuItem& item : variable->menu()) {
        switch (item.role) {
        case KTVariableMenuItem::Role::CachedText:
            KTAddValueItem(menu, item.title);
            break;
        case KTVariableMenuItem::Role::Separator:
            menu.addSeparator();
            break;
        case KTVariableMenuItem::Role::EditVariable:
            menu.addAction(item.title, &control, edit);
            break;
        }
    }
}

PopUpItem KTMenuItemForVariable(const KTVariable& variable)
{
    // The UUID, not the title, identifies the item, since a variable can be renamed while it is
    // listed.
    return { .title = variable.name(),
        .tag = KTVariablesSectionTag,
        .representedObject = variable.UUID(),
        .token = KTTokenLookForVariable(variable) };
}

PopUpItem KTNewVariableMenuItem()
{
    return { .kind = PopUpItem::Kind::Command,
        .title = _KTKestruneFrameworkString("Variables", "New variable\\U2026"),
        .tag = KTVariablesSectionTag,
        .representedObject = "New Variable" };
}

KTVariableList KTVariablesSortedByName(KTVariableList variables)
{
    // The sort is stable, so names that differ only in case keep the order in which they came.
    std::ranges::stable_sort(variables,
        [](const auto& first, const auto& second) { return first->localizedCaseInsensitiveCompare(*second) < 0; });
    return variables;
}

bool KTCanMakeNewVariable(const KTAction* action)
{
    if (!action)
        return false;
    const auto runner = std::dynamic_pointer_cast<KTRunner>(action->runner());
    // All three conditions must hold to refuse: an action shown during a run still offers new
    // variables while its runner is idle.
    return !(action->showWhenRun() && runner && runner->isRunning());
}

QString KTObservedParameterKey(const QWidget& control, const QStringList& bindingNames)
{
    // The order of the names is their priority. A key path such as "parameters.text" yields
    // "text".
    for (const QString& name : bindingNames) {
        if (const Binding* binding = Binding::find(control, name))
            return binding->keyPath().keys().last();
    }
    return {};
}

Subscription KTVariableNotices::observe() const
{
    // Each handler holds a copy of the notices, because callers build the struct as a temporary
    // that is gone when the first notification arrives. The workflow is asked for at each notice,
    // so a control whose action joins a workflow later needs no new subscription.
    const auto added = [notices = *this](const Notification& notice) {
        if (notices.didAdd && notice.object["workflow"].as<KTWorkflow>() == notices.workflow())
            notices.didAdd();
    };
    const auto removed = [notices = *this](const Notification& notice) {
        if (notices.didRemove && notice.object["workflow"].as<KTWorkflow>() == notices.workflow())
            notices.didRemove(notice.object["variableUUID"].toString());
    };
    const auto changed = [notices = *this](const Notification& notice) {
        const auto variable = notice.object.as<KTVariable>();
        const auto workflow = notices.workflow();
        // This notification carries only the variable, so membership in the workflow decides
        // whether it concerns the control.
        if (notices.didChange && variable && workflow && workflow->containsVariable(variable))
            notices.didChange(*variable);
    };

    // The three subscriptions live in one shared array, so that the caller has a single one to
    // hold; ending it empties the array and thereby ends them together.
    auto all = std::make_shared<std::array<Subscription, 3>>();
    *all = { NotificationCenter::observe(KTWorkflowDidAddVariableNotification, added, Delivery::MainThread),
        NotificationCenter::observe(KTWorkflowDidRemoveVariableNotification, removed, Delivery::MainThread),
        NotificationCenter::observe(KTVariableChangedNotification, changed, Delivery::MainThread) };
    return Subscription([all] { *all = {}; });
}

} // namespace kestrune
