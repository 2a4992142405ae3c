#pragma once

#include "Platform/Widgets/Tokens/TokenLook.h"

#include <QComboBox>
#include <QPointer>

#include <functional>
#include <optional>

class QMenu;

namespace kestrune {

struct PopUpItem {
    enum class Kind {
        /// Becomes the selected item when it is chosen.
        Choice,
        /// Only does its action.
        Command,
        Separator,
    };

    Kind kind = Kind::Choice;
    QString title = {};
    int tag = 0;
    QString representedObject = {};
    QIcon icon = {};
    /// Drawn in place of the title.
    std::optional<TokenLook> token = {};
    /// Called when the item is chosen. The button reports an item without one with `activated`.
    std::function<void()> action = {};
    /// Called each time the menu opens. An item with a submenu can still be chosen.
    std::function<void(QMenu&)> fillSubmenu = {};

    static PopUpItem separator(int tag = 0) { return { .kind = Kind::Separator, .tag = tag }; }
};

/// A combo box whose list is a menu, so that its items can be commands and tokens and have submenus. Items that a form
/// or the functions of `QComboBox` add are plain choices. Main thread only.
///
/// The selection changes only through the menu: the wheel and the arrow keys would run every command on their way.
class PopUpButton : public QComboBox {
    Q_OBJECT

public:
    explicit PopUpButton(QWidget* parent = nullptr);

    /// A choice without a title when there is no such item.
    PopUpItem item(int index) const;
    PopUpItem selectedItem() const { return item(currentIndex()); }
    void appendItem(const PopUpItem& item) { insertItemAtIndex(item, count()); }
    void insertItemAtIndex(const PopUpItem& item, int index);
    void removeAllItemsWithTag(int tag);

    /// The first such item, or -1. No item represents the empty string.
    int indexOfItemWithTag(int tag) const;
    int indexOfItemWithRepresentedObject(const QString& object) const;
    QList<PopUpItem> itemArrayWithTag(int tag) const;

    /// Selecting runs no action. All four do nothing, and answer false, when there is no such item.
    virtual bool selectItemAtIndex(int index);
    bool selectItemWithTitle(const QString& title) { return selectItemAtIndex(findText(title)); }
    bool selectItemWithTag(int tag) { return selectItemAtIndex(indexOfItemWithTag(tag)); }
    bool selectMenuItemWithRepresentedObject(const QString& object);
    /// Does what the user's choice of the item does.
    void chooseItemAtIndex(int index);

    /// The open menu, or null.
    QMenu* menu() const;
    bool isMenuVisible() const { return menu() != nullptr; }
    /// Returns at once.
    void showPopup() override;
    void hidePopup() override;

protected:
    /// The last chance to change the items.
    virtual void popUpButtonWillPopUp() { }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int presentIndexOf(const PopUpItem& wanted, int formerIndex) const;

    QPointer<QWidget> m_menu;
};

} // namespace kestrune
