/*
 * Draws the icon, title and status image itself and uses child widgets for the buttons, the
 * progress bar and the title field. The progress bar and the status image share one place, and
 * showing either removes the other. The title gets what room is left, so its rectangle is computed
 * from that of the status. An edit starts in beginEditing(), is watched by the event filter, and
 * finishes in endEditing(), which hands the text to the callback at most once.
 */
#include "Engine/Editor/Views/Boxes/KTActionTitleBar.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/Controls/KTEditorLook.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>

namespace kestrune {
namespace {

constexpr int Gap = 6;
constexpr QSize ButtonSize(22, 22);
constexpr QSize IconSize(20, 20);
constexpr QSize StatusSize(16, 16);
constexpr QSize ProgressSize(80, 10);
// Comes to 30. The icon keeps this place even when the collapse button is hidden.
constexpr int IconX = Gap + ButtonSize.width() + 2;
constexpr int ProgressSteps = 1000;

} // namespace

KTActionTitleBar::KTActionTitleBar(KTActionView& box)
    : QWidget(&box)
    , m_collapseButton(KTCreateIconButton("KTExpandedTemplate", KTLocalized("Collapse"), this))
    , m_menuButton(KTCreateIconButton("KTMenuTemplate", KTLocalized("Action Menu"), this))
    , m_closeButton(KTCreateIconButton("KTCloseTemplate", KTLocalized("Delete"), this))
{
    m_collapseButton->setObjectName("collapseButton");
    m_closeButton->setObjectName("closeButton");
    connect(m_collapseButton, &QToolButton::clicked, &box, [&box] { box.toggleCollapsed(); });
    connect(m_closeButton, &QToolButton::clicked, &box, &KTActionView::deleteAction);
    // The button's geometry is in the bar's coordinates, so it is the bar that maps it to the
    // screen.
    connect(m_menuButton, &QToolButton::clicked, &box,
        [this, &box] { box.optionsMenu().popup(mapToGlobal(m_menuButton->geometry().bottomLeft())); });
}

void KTActionTitleBar::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void KTActionTitleBar::setIcon(const Image& icon)
{
    m_icon = icon;
    update();
}

void KTActionTitleBar::setLook(bool isCollapsed, bool hasDisclosure, bool isDimmed)
{
    // The tool tip doubles as the record of which state the button shows, so the image is looked
    // up again only when that changes. The constructor's "Collapse" matches a box that starts
    // expanded.
    if (const QString label = isCollapsed ? KTLocalized("Expand") : KTLocalized("Collapse");
        label != m_collapseButton->toolTip()) {
        m_collapseButton->setIcon(iconFor(KTEditorImage(isCollapsed ? "KTCollapsedTemplate" : "KTExpandedTemplate")));
        m_collapseButton->setToolTip(label);
        m_collapseButton->setAccessibleName(label);
    }
    m_collapseButton->setVisible(hasDisclosure);
    m_isDimmed = isDimmed;
    update();
}

void KTActionTitleBar::setStatusImage(const Image& image, const QString& description)
{
    // The pointer is cleared as well as deleted because statusRect() and showProgress() use it to
    // tell whether there is an indicator.
    delete std::exchange(m_progressIndicator, nullptr);
    m_statusImage = image;
    setAccessibleName(description);
    update();
}

void KTActionTitleBar::showProgress(double progress)
{
    if (!m_progressIndicator) {
        // Has to come before the new indicator is made, since it deletes the current one.
        setStatusImage({}, {});
        m_progressIndicator = new QProgressBar(this);
        m_progressIndicator->setTextVisible(false);
        // An empty range makes Qt show a busy bar, which stays until a usable value arrives.
        m_progressIndicator->setRange(0, 0);
        layOut();
        m_progressIndicator->show();
    }
    // Written as a negation so that NaN is turned away too, as every comparison with it is false.
    if (!(std::abs(progress) <= 1))
        return;
    // 0.25 becomes 250 of 1000. A negative value sets the maximum back to 0, which is the busy bar
    // again.
    m_progressIndicator->setMaximum(progress < 0 ? 0 : ProgressSteps);
    if (progress >= 0)
        m_progressIndicator->setValue(qRound(progress * ProgressSteps));
}

void KTActionTitleBar::beginEditing(const QString& text, std::function<void(const QString&)> didEnd)
{
    if (!m_titleField) {
        m_titleField = new QLineEdit(this);
        m_titleField->setObjectName("titleField");
        m_titleField->setAccessibleName(KTLocalized("Action Name"));
        m_titleField->installEventFilter(this);
    }
    m_didEndEditing = std::move(didEnd);
    m_titleField->setText(text);
    m_titleField->selectAll();
    // layOut() skips a field that does not exist yet, so a new one has no place until this call.
    layOut();
    m_titleField->show();
    m_titleField->setFocus();
}

void KTActionTitleBar::endEditing(bool keepsText)
{
    // Taking the callback out first guards against re-entry: moving the focus below sends a
    // FocusOut, and the event filter answers with endEditing(true). That inner call finds no
    // callback and returns; otherwise Escape would store the text. It also makes a cancel harmless
    // before any field exists.
    const auto didEnd = std::exchange(m_didEndEditing, {});
    if (!didEnd)
        return;
    // Hiding a field that has the focus would let Qt pass the keyboard to another widget, so the
    // box takes it first.
    if (m_titleField->hasFocus())
        parentWidget()->setFocus();
    m_titleField->hide();
    if (keepsText)
        didEnd(m_titleField->text());
}

bool KTActionTitleBar::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Menus and other windows take the keyboard only for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason && reason != Qt::ActiveWindowFocusReason)
            endEditing(true);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            endEditing(key != Qt::Key_Escape);
            // Consumed, so that neither the field nor the box acts on the key as well.
            return true;
        }
    }
    return false;
}

QSize KTActionTitleBar::sizeHint() const
{
    // High enough for a long title to pass below the notch.
    return { 240, std::max(fontMetrics().height(), 16) + 20 };
}

QRect KTActionTitleBar::slot(int x, QSize size) const
{
    return { QPoint(x, (height() - size.height()) / 2), size };
}

QRect KTActionTitleBar::statusRect() const
{
    const QSize size = m_progressIndicator ? ProgressSize : StatusSize;
    // Counted from the right: a gap, two buttons side by side and another gap. In a bar 300 wide
    // the image starts at 228, and the wider progress bar at 164.
    return slot(width() - 2 * Gap - 2 * ButtonSize.width() - size.width(), size);
}

QRect KTActionTitleBar::titleRect() const
{
    const int left = IconX + IconSize.width() + Gap;
    // The left edge is 56. In a bar 300 wide the title has 166 pixels beside a status image and
    // 102 beside the progress bar.
    return slot(left, { statusRect().left() - Gap - left, fontMetrics().height() + 8 });
}

void KTActionTitleBar::layOut()
{
    m_collapseButton->setGeometry(slot(Gap, ButtonSize));
    m_closeButton->setGeometry(slot(width() - Gap - ButtonSize.width(), ButtonSize));
    m_menuButton->setGeometry(m_closeButton->geometry().translated(-ButtonSize.width(), 0));
    if (m_progressIndicator)
        m_progressIndicator->setGeometry(statusRect());
    if (m_titleField)
        m_titleField->setGeometry(titleRect().adjusted(-3, 0, 0, 0));
}

void KTActionTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawImage(painter, slot(IconX, IconSize), m_icon, m_isDimmed ? 0.5 : 1);
    drawImage(painter, statusRect(), m_statusImage);

    QFont bold = font();
    bold.setBold(true);
    // Set before the text is shortened, because the painter's metrics must be those of the bold
    // font that is drawn.
    painter.setFont(bold);
    painter.setPen(KTBlendColors(KTPanelColor(palette()), palette().color(QPalette::Text), m_isDimmed ? 0.45 : 1));
    painter.drawText(titleRect(), Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(m_title, Qt::ElideRight, titleRect().width()));
}

} // namespace kestrune
