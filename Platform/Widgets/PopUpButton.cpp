/*
 * Keeps its items in a combo box but opens a menu in place of the combo box's list. Each opening
 * builds a new menu from the items, and a triggered action comes back through the event loop, is
 * matched to the item's present index and is then chosen. Choosing selects the item if it is a
 * choice, and runs its own action or else emits the combo box's signals. Mouse, keyboard and
 * painting are taken over as well, so that tokens can be drawn as titles and the selection changes
 * only by way of the menu or a call.
 */
#include "Platform/Widgets/PopUpButton.h"

#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/Form.h"

#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleOption>
#include <QStylePainter>

namespace kestrune {

REGISTER_FORM_CLASS(PopUpButton)

namespace {

/// Holds the `PopUpItem` of an item that was added as one.
constexpr int ItemRole = Qt::UserRole + 100;

QRectF tokenRectIn(const QRect& area, const TokenLook& token, const QWidget& widget)
{
    // A token larger than the area is cut down to it. The alignment follows the layout direction,
    // so the token sits at the right in a right-to-left layout.
    const QSize size = token.size(widget.font()).toSize().boundedTo(area.size());
    return QStyle::alignedRect(widget.layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, size, area);
}

/// Draws tokens as titles, and lets an item with a submenu be chosen.
class PopUpMenu : public QMenu {
public:
    explicit PopUpMenu(QWidget& button) : QMenu(&button)
    {
        // Each menu serves one opening. Deletion on closing is deferred, so its actions can still
        // be triggered just after it closes.
        setAttribute(Qt::WA_DeleteOnClose);
        // Otherwise the press outside that closes the menu would be replayed, and one on the
        // button would open the menu again.
        setAttribute(Qt::WA_NoMouseReplay);
        setFont(button.font());
        setMinimumWidth(button.width());
        m_age.start();
    }

    QAction* add(const PopUpItem& item)
    {
        if (item.kind == PopUpItem::Kind::Separator)
            return addSeparator();
        // A menu takes "&" as the mark of a shortcut letter and a tab as the start of the shortcut
        // column, so "A&B" is passed as "A&&B" and tabs become spaces.
        QAction* action = addAction(item.icon, QString(item.title).replace("&", "&&").replace(u'\t', u' '));
        if (item.kind == PopUpItem::Kind::Choice) {
            action->setCheckable(true);
            // The group is exclusive, so at most one choice has the check mark.
            m_choices.addAction(action);
        }
        if (item.token)
            m_tokens.insert(action, *item.token);
        if (item.fillSubmenu) {
            auto* submenu = new QMenu(this);
            item.fillSubmenu(*submenu);
            // A submenu left empty is not attached, so the item acts as a plain one.
            if (!submenu->isEmpty())
                action->setMenu(submenu);
        }
        return action;
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        // The title is blanked only while the menu paints itself, because the token is drawn in
        // its place. Rows measured at other times still count the title's width.
        if (m_isPainting && m_tokens.contains(action))
            option->text.clear();
    }

    void paintEvent(QPaintEvent* event) override
    {
        m_isPainting = true;
        QMenu::paintEvent(event);
        m_isPainting = false;

        QPainter painter(this);
        for (QAction* action : actions()) {
            const auto token = m_tokens.constFind(action);
            if (token == m_tokens.cend())
                continue;
            QStyleOptionMenuItem option;
            initStyleOption(&option, action);
            const int mark = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
            const QRect row = actionGeometry(action);
            // Leaves room for the check mark or icon on one side and the submenu arrow on the
            // other. With a mark of 16 and no icons, the token starts at max(0, 20) + 4 = 24 and
            // ends 16 before the edge. The rectangle is then mirrored for right-to-left layouts.
            const QRect area = row.adjusted(std::max(option.maxIconWidth, mark + 4) + 4, 0, -mark, 0);
            token->draw(painter, tokenRectIn(QStyle::visualRect(layoutDirection(), row, area), *token, *this), font(),
                palette(), TokenLook::State::Normal);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_wasPressed = true;
        QMenu::mousePressEvent(event);
    }

    // A release without a press in the menu counts only after the double-click interval. If that
    // is 400 ms, a release at 150 ms is dropped, while one at 600 ms, after dragging to a row,
    // chooses it.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The end of the click that opened the menu chooses nothing.
        if (!m_wasPressed && m_age.elapsed() < QApplication::doubleClickInterval())
            return;
        if (!chooseDespiteSubmenu(actionAt(event->position().toPoint())))
            QMenu::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!isReturn || !chooseDespiteSubmenu(activeAction()))
            QMenu::keyPressEvent(event);
    }

private:
    // A menu by itself would only open the submenu for such an item. Returns false for no action
    // or a plain one, and the caller then leaves the event to the base class.
    bool chooseDespiteSubmenu(QAction* action)
    {
        if (!action || !action->menu())
            return false;
        action->menu()->hide();
        close();
        action->trigger();
        return true;
    }

    QActionGroup m_choices { nullptr };
    QHash<const QAction*, TokenLook> m_tokens;
    QElapsedTimer m_age;
    bool m_wasPressed = false;
    bool m_isPainting = false;
};

} // namespace

PopUpButton::PopUpButton(QWidget* parent) : QComboBox(parent)
{
    // Unlike a combo box's default, this does not take the focus when the wheel turns over the
    // button.
    setFocusPolicy(Qt::StrongFocus);
}

// Title, tag, object and icon come from the combo box, so changes made through its own methods
// count. The rest, such as the action and the token, comes from the stored copy, and has default
// values for an item that was not added as a `PopUpItem`.
PopUpItem PopUpButton::item(int index) const
{
    PopUpItem item = itemData(index, ItemRole).value<PopUpItem>();
    // The combo box marks its separators this way, so those inserted without this class are
    // recognised too.
    if (itemData(index, Qt::AccessibleDescriptionRole) == "separator")
        item.kind = PopUpItem::Kind::Separator;
    item.title = itemText(index);
    item.tag = itemData(index, Binding::TagRole).toInt();
    item.representedObject = itemData(index).toString();
    item.icon = itemIcon(index);
    return item;
}

void PopUpButton::insertItemAtIndex(const PopUpItem& item, int index)
{
    // A negative index inserts at the front, and one past the end appends.
    index = std::clamp(index, 0, count());
    if (item.kind == PopUpItem::Kind::Separator)
        insertSeparator(index);
    else
        insertItem(index, item.icon, item.title, item.representedObject);
    setItemData(index, item.tag, Binding::TagRole);
    setItemData(index, QVariant::fromValue(item), ItemRole);
}

void PopUpButton::removeAllItemsWithTag(int tag)
{
    // Goes backwards, as removing an item shifts only those after it, which have been seen
    // already.
    for (int index = count() - 1; index >= 0; --index) {
        if (item(index).tag == tag)
            removeItem(index);
    }
}

int PopUpButton::indexOfItemWithTag(int tag) const
{
    for (int index = 0; index < count(); ++index) {
        if (item(index).tag == tag)
            return index;
    }
    return -1;
}

int PopUpButton::indexOfItemWithRepresentedObject(const QString& object) const
{
    // An empty object matches nothing; otherwise it would find the first item that has none.
    for (int index = 0; index < count() && !object.isEmpty(); ++index) {
        if (itemData(index).toString() == object)
            return index;
    }
    return -1;
}

QList<PopUpItem> PopUpButton::itemArrayWithTag(int tag) const
{
    QList<PopUpItem> items;
    for (int index = 0; index < count(); ++index) {
        if (const PopUpItem each = item(index); each.tag == tag)
            items.append(each);
    }
    return items;
}

bool PopUpButton::selectItemAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    setCurrentIndex(index);
    return true;
}

bool PopUpButton::selectMenuItemWithRepresentedObject(const QString& object)
{
    // An object that is not found gives -1, which is refused, so the selection stays as it was.
    return selectItemAtIndex(indexOfItemWithRepresentedObject(object));
}

void PopUpButton::chooseItemAtIndex(int index)
{
    // A copy, because the action may rebuild the items.
    const PopUpItem chosen = item(index);
    if (chosen.kind == PopUpItem::Kind::Separator)
        return;
    // The selection changes before the action runs, so the action finds the new item selected.
    // Other kinds leave the selection alone.
    if (chosen.kind == PopUpItem::Kind::Choice && !selectItemAtIndex(index))
        return;
    // An item with its own action does not emit the signals as well.
    if (chosen.action)
        return chosen.action();
    Q_EMIT activated(index);
    Q_EMIT textActivated(chosen.title);
}

// Finds the item again after the list may have been rebuilt. The title counts only for items
// without a represented object, so a renamed item with one is still found. If the item at 3 has
// moved to 4, the search gives 4; if it is gone, -1.
int PopUpButton::presentIndexOf(const PopUpItem& wanted, int formerIndex) const
{
    const auto isWanted = [&](int index) {
        const PopUpItem each = item(index);
        return each.tag == wanted.tag && each.representedObject == wanted.representedObject
            && (each.title == wanted.title || !wanted.representedObject.isEmpty());
    };
    // The former place is tried first, so that of several equal items the one clicked is taken.
    if (formerIndex < count() && isWanted(formerIndex))
        return formerIndex;
    for (int index = 0; index < count(); ++index) {
        if (isWanted(index))
            return index;
    }
    return -1;
}

QMenu* PopUpButton::menu() const
{
    // A menu that has closed may still await its deletion, and counts as none.
    return m_menu && m_menu->isVisible() ? static_cast<QMenu*>(m_menu.data()) : nullptr;
}

void PopUpButton::showPopup()
{
    if (isMenuVisible())
        return;
    // Runs before the items are counted and read, so what it changes is in the menu about to open.
    popUpButtonWillPopUp();
    if (count() == 0)
        return;

    auto* menu = new PopUpMenu(*this);
    QAction* current = nullptr;
    for (int index = 0; index < count(); ++index) {
        const PopUpItem each = item(index);
        QAction* action = menu->add(each);
        action->setEnabled(model()->flags(model()->index(index, modelColumn())).testFlag(Qt::ItemIsEnabled));
        // Queued, so that the menu is gone before a command opens a panel. The items may have changed by then.
        connect(
            action, &QAction::triggered, this, [this, each, index] { chooseItemAtIndex(presentIndexOf(each, index)); },
            Qt::QueuedConnection);
        if (index == currentIndex()) {
            action->setChecked(true);
            current = action;
        }
    }
    m_menu = menu;
    // Puts the current item's row over the button, from the corner where the text starts.
    menu->popup(mapToGlobal(isRightToLeft() ? rect().topRight() : rect().topLeft()), current);
    // Making an item with a submenu the active one would open that at once.
    if (current && !current->menu())
        menu->setActiveAction(current);
}

void PopUpButton::hidePopup()
{
    if (QMenu* open = menu())
        open->close();
}

void PopUpButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect area = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A token takes the place of the icon and title, within the area the style leaves for the
    // label.
    if (const std::optional<TokenLook> token = selectedItem().token)
        return token->draw(painter, tokenRectIn(area, *token, *this), font(), palette(), TokenLook::State::InButton);
    // The style would cut a long title at its end, so it is shortened here first. An area of 120
    // with an icon of 16 leaves 120 - 20 - 2 = 98 for the text.
    const int iconWidth = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, area.width() - iconWidth - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PopUpButton::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, as it would open its own list. Other buttons are passed on to
    // the parent.
    if (event->button() == Qt::LeftButton)
        showPopup();
    else
        event->ignore();
}

void PopUpButton::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys open the menu rather than step through the items, and all other keys go on to
    // the parent, so typing does not change the selection.
    if (QList<int> { Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_F4 }.contains(event->key()))
        showPopup();
    else
        event->ignore();
}

void PopUpButton::wheelEvent(QWheelEvent* event)
{
    // Lets the surroundings scroll, where a combo box would change its selection.
    event->ignore();
}

} // namespace kestrune
