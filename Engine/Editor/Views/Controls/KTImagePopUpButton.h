#pragma once

#include "Platform/System/Image.h"

#include <QPointer>
#include <QToolButton>

namespace kestrune {

/// A borderless icon with a small arrow, which pulls down its `menu`. Without `alwaysShowsMenu` it is a split button:
/// the arrow opens the menu, and the icon performs the item that was last chosen, at first the first.
class KTImagePopUpButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(bool KTAlwaysShowMenu READ alwaysShowsMenu WRITE setAlwaysShowsMenu)
    Q_PROPERTY(QSize KTIconSize READ iconSize WRITE setFormIconSize)
    Q_PROPERTY(QIcon KTIcon READ icon WRITE setFormIcon)

public:
    enum class ControlSize { Regular, Small };

    explicit KTImagePopUpButton(QWidget* parent = nullptr);

    const Image& iconImage() const { return m_iconImage; }
    /// The icon size becomes that of the image.
    void setIconImage(const Image& image);
    const Image& arrowImage() const { return m_arrowImage; }
    void setArrowImage(const Image& image);
    /// Makes the icon 32 or 24 points high, and keeps its proportions.
    void setControlSize(ControlSize size);
    bool alwaysShowsMenu() const { return m_alwaysShowsMenu; }
    void setAlwaysShowsMenu(bool always) { m_alwaysShowsMenu = always; }
    /// Whether the selected item's icon is shown in place of the button's own.
    void setUsesItemFromMenu(bool usesItem);
    QAction* selectedItem() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect iconRect() const;
    void popUpMenu();
    void didChooseItem(QAction* item);
    // A form may give the icon and its size in either order; the size that it gives wins.
    void setFormIcon(const QIcon& icon);
    void setFormIconSize(const QSize& size);

    Image m_iconImage;
    Image m_arrowImage;
    QPointer<QAction> m_chosenItem;
    qreal m_widthRatio = 1;
    bool m_alwaysShowsMenu = true;
    bool m_usesItemFromMenu = false;
    bool m_hasFormIconSize = false;
};

} // namespace kestrune
