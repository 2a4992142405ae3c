#include "Hosts/Editor/KTVariablesViewController.h"

#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Variables/Views/KTVariableControls.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Hosts/Editor/EditorResources.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/Beep.h"
#include "Platform/Widgets/Drag.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kestrune {
namespace {

constexpr int UUIDRole = Qt::UserRole;
constexpr int TokenLookRole = Qt::UserRole + 1;

/// Draws a variable's name as the token that stands for it in fields and pop-ups.
class TokenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);

        const auto look = index.data(TokenLookRole).value<TokenLook>();
        const QSizeF size = look.size(option.font);
        const QRectF room = QRectF(option.rect).adjusted(4, 0, -4, 0);
        const QRectF token(
            room.left(), room.center().y() - size.height() / 2, std::min(size.width(), room.width()), size.height());
        const bool isSelected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        look.draw(*painter, token, option.font, option.palette,
            isSelected ? TokenLook::State::Selected : TokenLook::State::Normal);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        const QSizeF token = index.data(TokenLookRole).value<TokenLook>().size(option.font);
        return { std::max(text.width(), int(std::ceil(token.width())) + 8),
            std::max(text.height(), int(std::ceil(token.height())) + 4) };
    }
};

/// What the variable holds now, as far as that is known without working it out, which might take long or ask the user
/// something: what the last run or edit found, or else what was set, unless that has tokens of other variables in it.
QString shownValueOf(KTVariable& variable)
{
    // Working out a date is quick and asks nothing, and its pattern is no value.
    if (variable.isCurrentDate() || variable.isCurrentTime())
        return variable.evaluatedStringValue(true);
    if (QString found = variable.evaluatedStringValue(false); !found.isEmpty())
        return found;
    const Value value = variable.value();
    if (!variable.isStorage() && !variableTokensIn(value).isEmpty())
        return {};
    return value.toStringList().join(u'\n');
}

} // namespace

KTVariablesViewController::KTVariablesViewController(std::weak_ptr<KTWorkflowController> controller, QWidget* parent)
    : QTreeWidget(parent)
    , m_controller(std::move(controller))
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setHeaderLabels({ editorText("Variable"), editorText("Value") });
    header()->setStretchLastSection(true);
    header()->resizeSection(NameColumn, 180);
    setItemDelegateForColumn(NameColumn, new TokenDelegate(this));
    setSelectionMode(SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);

    const auto didChange = [this](const KTVariable& variable) {
        QTreeWidgetItem* item = itemOfVariable(variable.UUID());
        if (const auto shown = variableOfItem(item))
            showVariable(*item, shown);
    };
    m_notices = KTVariableNotices { [this] { return workflow(); }, [this] { reloadData(); },
        [this](const QString&) { reloadData(); }, didChange }
                    .observe();
}

std::shared_ptr<KTWorkflow> KTVariablesViewController::workflow() const
{
    const auto controller = m_controller.lock();
    return controller ? controller->workflow() : nullptr;
}

// The rows

void KTVariablesViewController::reloadData()
{
    const auto selected = selectedVariable();
    clear();
    if (const auto owner = workflow()) {
        for (const auto& variable : owner->variables()) {
            auto* item = new QTreeWidgetItem(this);
            item->setData(NameColumn, UUIDRole, variable->UUID());
            showVariable(*item, variable);
        }
    }
    if (selected)
        selectVariable(selected);
}

void KTVariablesViewController::showVariable(QTreeWidgetItem& item, const std::shared_ptr<KTVariable>& variable)
{
    item.setData(NameColumn, Qt::DisplayRole, variable->name());
    item.setData(NameColumn, TokenLookRole, QVariant::fromValue(KTTokenLookForVariable(*variable)));
    const QString value = shownValueOf(*variable);
    item.setText(ValueColumn, value.simplified());
    item.setToolTip(ValueColumn, value.left(1000));
}

std::shared_ptr<KTVariable> KTVariablesViewController::variableOfItem(const QTreeWidgetItem* item) const
{
    const auto owner = workflow();
    return item && owner ? owner->variableWithUUID(item->data(NameColumn, UUIDRole).toString()) : nullptr;
}

QTreeWidgetItem* KTVariablesViewController::itemOfVariable(const QString& uuid) const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->data(NameColumn, UUIDRole).toString() == uuid)
            return topLevelItem(row);
    }
    return nullptr;
}

std::shared_ptr<KTVariable> KTVariablesViewController::selectedVariable() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : variableOfItem(items.first());
}

void KTVariablesViewController::selectVariable(const std::shared_ptr<KTVariable>& variable)
{
    QTreeWidgetItem* item = variable ? itemOfVariable(variable->UUID()) : nullptr;
    setCurrentItem(item);
    if (!item)
        clearSelection();
}

// Commands

bool KTVariablesViewController::canChangeVariables() const
{
    const auto controller = m_controller.lock();
    return controller && controller->workflow() && !controller->isRunning() && !controller->isPaused();
}

void KTVariablesViewController::addVariable()
{
    const auto controller = m_controller.lock();
    if (!canChangeVariables())
        return Beep::play();
    const auto variable = controller->addVariable(std::make_shared<KTVariable>(KTVariableIdentifier::TextTemplate));
    if (!variable)
        return Beep::play();
    selectVariable(variable);
    editSelectedVariable();
}

void KTVariablesViewController::removeSelectedVariable()
{
    const auto controller = m_controller.lock();
    const auto variable = selectedVariable();
    if (!variable || !canChangeVariables())
        return Beep::play();
    controller->removeVariable(variable);
}

void KTVariablesViewController::editSelectedVariable(std::optional<QPoint> mouseClick)
{
    const auto owner = workflow();
    const auto variable = selectedVariable();
    if (!owner || !variable)
        return;
    // The editor hangs under the row that was clicked, and else under the current one.
    KTEditVariable(*owner, variable, *this, mouseClick);
}

// Events

void KTVariablesViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        editSelectedVariable();
    else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        removeSelectedVariable();
    else
        QTreeWidget::keyPressEvent(event);
}

void KTVariablesViewController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
        setCurrentItem(item);
        editSelectedVariable(event->globalPosition().toPoint());
    }
}

void KTVariablesViewController::startDrag(Qt::DropActions)
{
    const auto variable = selectedVariable();
    auto pasteboard = std::make_unique<QMimeData>();
    if (!variable || !KTPasteboardVariables::write(*pasteboard, Array { variable }))
        return;
    const QRect row = visualItemRect(currentItem());
    logExceptions([&] { Drag::run(*this, std::move(pasteboard), viewport()->grab(row), {}, Qt::CopyAction); });
}

bool KTVariablesViewController::takesDrop(const QDropEvent& event) const
{
    return Drag::source() != this && canChangeVariables() && !KTPasteboardVariables::read(*event.mimeData()).isEmpty();
}

void KTVariablesViewController::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void KTVariablesViewController::dragMoveEvent(QDragMoveEvent* event)
{
    Drag::answer(*event, takesDrop(*event) ? Qt::CopyAction : Qt::IgnoreAction);
}

void KTVariablesViewController::dropEvent(QDropEvent* event)
{
    const bool takes = takesDrop(*event);
    Drag::answer(*event, takes ? Qt::CopyAction : Qt::IgnoreAction);
    const auto controller = m_controller.lock();
    if (!takes || !controller)
        return;
    std::shared_ptr<KTVariable> added;
    for (const auto& variable : KTPasteboardVariables::read(*event->mimeData()))
        added = controller->addVariable(variable);
    selectVariable(added);
}

} // namespace kestrune
