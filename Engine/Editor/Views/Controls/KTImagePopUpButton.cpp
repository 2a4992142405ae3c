/*
 * Draws an icon with an arrow beside it and decides from the place of a press whether to open the
 * menu or act as a plain button. A click that reaches the base class triggers selectedItem(),
 * which didChooseItem() updates whenever the menu reports a choice. The icon's size and its width
 * ratio are kept together, so that setControlSize() can change the height without distorting the
 * icon.
 */
#include "Engine/Editor/Views/Controls/KTImagePopUpButton.h"

#include "Engine/Editor/Views/Controls/KTEditorLook.h"
#include "Platform/System/Icons.h"
#include "Platform/Widgets/Form.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kestrune {
namespace {

constexpr int Padding = 3;

} // namespace

REGISTER_FORM_CLASS(KTImagePopUpButton)

KTImagePopUpButton::KTImagePopUpButton(QWidget* parent)
    : QToolButton(parent)
    , m_arrowImage(KTEditorImage("KTSmallPullDownArrow"))
{
    setAutoRaise(true);
    setIconImage(Image::fromTheme({ Icons::GenericApplication }).withSize({ 32, 32 }));
    connect(this, &QToolButton::clicked, this, [this] {
        if (QAction* item = selectedItem())
            item->trigger();
    });
}

void KTImagePopUpButton::setIconImage(const Image& image)
{
    m_iconImage = image;
    setIcon(iconFor(image));
    // An image without a size leaves the former size and ratio, which also avoids a division by
    // zero.
    if (const QSize size = displaySize(image); !size.isEmpty()) {
        m_widthRatio = qreal(size.width()) / size.height();
        setIconSize(size);
    }
}

void KTImagePopUpButton::setFormIcon(const QIcon& icon)
{
    setIcon(icon);
    // The largest size that the icon has of itself, in its own proportions.
    const QSize natural = icon.actualSize({ 1024, 1024 });
    if (natural.isEmpty())
        return;
    m_widthRatio = qreal(natural.width()) / natural.height();
    // A size that the form gave earlier is kept, but the ratio above still follows the new icon.
    if (!m_hasFormIconSize)
        setIconSize(natural);
}

void KTImagePopUpButton::setFormIconSize(const QSize& size)
{
    m_hasFormIconSize = true;
    setIconSize(size);
}

void KTImagePopUpButton::setArrowImage(const Image& image)
{
    m_arrowImage = image;
    updateGeometry();
    update();
}

void KTImagePopUpButton::setControlSize(ControlSize size)
{
    const int height = size == ControlSize::Small ? 24 : 32;
    // An icon of 48 by 32 has the ratio 1.5, so Small makes it 36 by 24.
    setIconSize({ qRound(height * m_widthRatio), height });
}

void KTImagePopUpButton::setUsesItemFromMenu(bool usesItem)
{
    m_usesItemFromMenu = usesItem;
    update();
}

QAction* KTImagePopUpButton::selectedItem() const
{
    const QList<QAction*> items = menu() ? menu()->actions() : QList<QAction*>();
    // Falls back to the first item when nothing was chosen or the chosen item has left the menu,
    // and to null when there is no item.
    return items.contains(m_chosenItem) ? m_chosenItem.data() : items.value(0);
}

void KTImagePopUpButton::didChooseItem(QAction* item)
{
    m_chosenItem = item;
    update();
}

QSize KTImagePopUpButton::sizeHint() const
{
    // A null size has a width of -1, hence the lower bound of 0 for a missing arrow.
    return iconSize() + QSize(std::max(0, displaySize(m_arrowImage).width()) + 2 * Padding, 2 * Padding);
}

QRect KTImagePopUpButton::iconRect() const
{
    return { QPoint(Padding, (height() - iconSize().height()) / 2), iconSize() };
}

void KTImagePopUpButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Leaves only the button's background to the style. The icon and the arrow are drawn below, at
    // places that the mouse handling knows too.
    option.icon = {};
    option.text.clear();
    option.features = QStyleOptionToolButton::None;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QAction* item = m_usesItemFromMenu ? selectedItem() : nullptr;
    (item ? item->icon() : icon())
        .paint(&painter, iconRect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QSize arrow = displaySize(m_arrowImage);
    drawImage(painter, QRect(iconRect().bottomRight() + QPoint(1, -arrow.height()), arrow), m_arrowImage);
}

void KTImagePopUpButton::popUpMenu()
{
    if (!menu())
        return;
    // Connected at each opening, since the menu can be set at any time. The unique connection
    // keeps a second opening from reporting each choice twice.
    connect(menu(), &QMenu::triggered, this, &KTImagePopUpButton::didChooseItem, Qt::UniqueConnection);
    menu()->popup(mapToGlobal(QPoint(0, height())));
}

void KTImagePopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && (m_alwaysShowsMenu || event->pos().x() > iconRect().right()))
        popUpMenu();
    else
        QToolButton::mousePressEvent(event);
}

void KTImagePopUpButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || (key == Qt::Key_Space && m_alwaysShowsMenu))
        popUpMenu();
    else
        QToolButton::keyPressEvent(event);
}

} // namespace kestrune
