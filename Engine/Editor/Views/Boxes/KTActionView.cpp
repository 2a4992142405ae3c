/*
 * Ties one action to its box on the screen. Changes of state go to the title bar, while the
 * outline is cached and worked out again only when it is next asked for. Whether the notch and the
 * tab appear is read from the workflow and the action's connectors at that time, so whoever
 * changes these must call refresh(). The constructor borrows the action's view and starts
 * following its progress; _didClose() undoes both, and also runs from the destructor.
 */
#include "Engine/Editor/Views/Boxes/KTActionView.h"

#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionFooterBar.h"
#include "Engine/Editor/Views/Boxes/KTActionTitleBar.h"
#include "Engine/Editor/Views/Boxes/KTActionViewAccessibility.h"
#include "Engine/Editor/Views/Footers/KTResultsViewController.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Workflow/KTWorkflow.h"

#include <QApplication>
#include <QPainter>

namespace kestrune {
namespace {

bool takesInput(const KTAction& action)
{
    return action.acceptsInput() && !action.ignoresInput();
}

bool isValid(const std::shared_ptr<KTActionConnector>& connector)
{
    return connector && connector->isValid();
}

} // namespace

KTActionView::KTActionView(std::shared_ptr<KTAction> action, KTWorkflowView* workflowView)
    : QWidget(workflowView)
    , m_action(std::move(action))
    , m_workflowView(workflowView)
    , m_resultsHeight(KTResultsViewController::DefaultHeight)
{
    KTActionViewAccessibility::install();
    setFocusPolicy(Qt::ClickFocus);
    // In this order, which is that of the Tab key.
    m_titleBar = new KTActionTitleBar(*this);
    hostActionView();
    m_footerBar = new KTActionFooterBar(*this);

    if (isPlaceholder()) {
        m_footerBar->hide();
    } else {
        m_titleBar->setIcon(m_action->icon());
        const auto progressDidChange = [this](const Change&) {
            // A value may arrive after the run has ended, and showing it would replace the final
            // status image with a progress bar.
            if (isRunning() && isActionEnabled())
                m_titleBar->showProgress(m_action->progressValue());
        };
        m_progressObservation
            = m_action->observe("progressValue", progressDidChange, { .delivery = Delivery::MainThread });
        setTitle(m_action->name());
    }

    const Value isViewVisible = m_action->definition()[KTActionKey::IsViewVisible];
    // A definition without the key leaves an enabled action expanded; only a stored false, or a
    // disabled action, collapses the box.
    setCollapsedQuietly(!isActionEnabled() || (!isViewVisible.isNil() && !isViewVisible.toBool()));
    // Needed even after the line above, which returns early when the box stays expanded and then
    // leaves the title bar without its first look.
    updateForEnabledStateChange();
}

KTActionView::~KTActionView()
{
    // May be the second call, so each step there has to bear repeating. It must run before
    // QWidget's destructor, which deletes the children and would take the borrowed view with them.
    _didClose();
}

void KTActionView::_didClose()
{
    m_progressObservation.cancel();
    endEditingShowWhenRunItems();
    // Drops a rename that is still open, without storing its text.
    m_titleBar->cancelEditing();
    if (m_results)
        m_results->setAction(nullptr);
    // Taking a widget out of a window costs a walk over all of the window's controls, so a view that its action has
    // discarded stays here to die.
    const auto* owner = dynamic_cast<const KTBundleAction*>(m_action.get());
    // A bundle action gets its view back only if it still regards it as its own. For other actions
    // the view is always released.
    if (QWidget* view = hostedView(); view && (!owner || owner->_view() == view))
        view->setParent(nullptr);
    // From here on collapsing neither scrolls nor moves the selection's focus through the workflow
    // view, as those calls check for null.
    m_workflowView = nullptr;
}

KTActionView* KTActionView::enclosingActionView(const QWidget& widget)
{
    for (QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* box = qobject_cast<KTActionView*>(ancestor))
            return box;
    }
    return nullptr;
}

QString KTActionView::description() const
{
    const QString suffix = title().isEmpty() ? QString() : formatString(" (%@)", title());
    return formatString("<KTActionView @0x%x %@%@>", quintptr(this), m_action->name(), suffix);
}

bool KTActionView::isPlaceholder() const
{
    return dynamic_cast<const KTPlaceholderAction*>(m_action.get());
}

// State

QString KTActionView::title() const
{
    return m_titleBar->title();
}

void KTActionView::setTitle(const QString& title)
{
    if (!isPlaceholder())
        m_titleBar->setTitle(title);
}

void KTActionView::setSelected(bool isSelected)
{
    if (std::exchange(m_isSelected, isSelected) != isSelected)
        update();
}

void KTActionView::setCollapsed(bool isCollapsed)
{
    if (isCollapsed && isPlaceholder())
        return;
    if (isCollapsed != m_isCollapsed) {
        setCollapsedQuietly(isCollapsed);
        if (m_workflowView)
            m_workflowView->scrollToAction(m_action);
    }
    // Runs even if the box already was in the wanted state, so the call always moves the focus
    // while there is a workflow view. Only a refused collapse of a placeholder returns before
    // this.
    if (m_workflowView)
        m_workflowView->makeActionViewFirstResponder(this);
}

void KTActionView::setCollapsedQuietly(bool isCollapsed)
{
    if (isCollapsed == m_isCollapsed || isPlaceholder())
        return;
    // Set before the calls below, because updateForEnabledStateChange() passes it on to the title
    // bar.
    m_isCollapsed = isCollapsed;
    // Hiding the control that has the keyboard would pass it on to some other box.
    if (isCollapsed && isAncestorOf(window()->focusWidget()))
        setFocus();
    // The title bar is not in the list, as it is all that a collapsed box shows. The hosted view
    // and the pane may be null. m_footer is left alone, so expanding brings the same pane back.
    for (QWidget* part : std::initializer_list<QWidget*> { hostedView(), m_footerBar, currentFooterView() }) {
        if (part)
            part->setHidden(isCollapsed);
    }
    updateEditingOfShowWhenRunItems();
    updateForEnabledStateChange();
    heightDidChange();
}

bool KTActionView::isActionEnabled() const
{
    return !m_action->isDisabled();
}

void KTActionView::setActionEnabled(bool isEnabled)
{
    // Comes first, since the look of the title bar and the shape are derived from the action's own
    // flag.
    m_action->setDisabled(!isEnabled);
    m_action->_reset();
    setCollapsed(!isEnabled);
    // setCollapsed() refreshes the look only if the state changes. Disabling a box that is already
    // collapsed relies on this call to dim it.
    updateForEnabledStateChange();
}

void KTActionView::updateForEnabledStateChange()
{
    m_titleBar->setLook(m_isCollapsed, isActionEnabled() && !isPlaceholder(), !isActionEnabled());
    refresh();
}

void KTActionView::setDisplayState(DisplayState state)
{
    // The state is recorded even for a disabled action, whose title bar then changes only on a
    // return to Idle.
    if (std::exchange(m_displayState, state) == state)
        return;
    if (state == DisplayState::Idle)
        m_titleBar->setStatusImage({}, {});
    else if (isActionEnabled())
        showRunState();
    setResultsOverlayViewString();
}

void KTActionView::showRunState()
{
    // Shows the current value at once instead of waiting for the next change. Stopped and Failed
    // share the error image below and differ at most in the description.
    if (isRunning())
        m_titleBar->showProgress(m_action->progressValue());
    else if (m_displayState == DisplayState::Finished)
        m_titleBar->setStatusImage(KTImageRegistry::successImage(), KTLocalized("Action finished."));
    else
        m_titleBar->setStatusImage(KTImageRegistry::errorImage(), resultsOverlayString());
}

// The definition

void KTActionView::updateParameters()
{
    const QRectF frame = geometry();
    Dictionary definition = m_action->definition();
    // The location is the middle of the box, 5 above its bottom edge: a box at (10, 20) of 300 by
    // 100 gives 160 and 115.
    definition.set(KTActionKey::Location, formatString("%f:%f", frame.center().x(), frame.bottom() - 5));
    definition.set(KTActionKey::IsViewVisible, !m_isCollapsed);
}

Dictionary KTActionView::propertyList() const
{
    return Dictionary { { KTActionKey::IsViewVisible, !m_isCollapsed } };
}

Value KTActionView::parameterValueWithName(const QString& name) const
{
    return m_action->parameters()[name];
}

void KTActionView::setParameterValue(const Value& value, const QString& name)
{
    m_action->parameters().set(name, value);
}

// Shape

void KTActionView::refresh()
{
    m_shape.reset();
    update();
}

const KTActionShape& KTActionView::shape() const
{
    // A new size is noticed here, but a new connection is not; that takes refresh(), which drops
    // the cached shape.
    if (!m_shape || m_shape->bounds() != rect())
        m_shape.emplace(rect(), shouldShowInputConnection(), shouldShowOutputConnection());
    return *m_shape;
}

bool KTActionView::shouldShowInputConnection() const
{
    const auto workflow = m_action->workflow();
    const qsizetype index = workflow ? workflow->indexOfAction(m_action.get()) : -1;
    if (index < 0 || !isActionEnabled() || !takesInput(*m_action))
        return false;
    // The first action has no predecessor to connect to, so its notch depends on the workflow's
    // header instead.
    if (m_action == workflow->_firstActionToConnectToHeaderView()
        && workflow->_shouldShowWorkflowHeaderOutputConnection())
        return true;
    // value(0) yields null for an action without connection points, which the test below allows
    // for.
    const auto point = m_action->inputConnectionPoints().value(0);
    return index > 0 && point && isValid(point->runtimeConnector());
}

bool KTActionView::shouldShowOutputConnection() const
{
    const auto workflow = m_action->workflow();
    const qsizetype index = workflow ? workflow->indexOfAction(m_action.get()) : -1;
    if (index < 0 || !isActionEnabled())
        return false;
    // Disabled actions are skipped: if the second of three is disabled, the first one's tab
    // depends on whether the third takes input.
    const auto next = workflow->nextEnabledActionAfterIndex(index);
    const auto point = m_action->outputConnectionPoints().value(0);
    return next && takesInput(*next) && point && isValid(point->connector());
}

void KTActionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A selection that does not have the keyboard is drawn muted, so that a user can tell where keys go.
    QPalette look = palette();
    // Null while another application is active, so the selection is muted then too.
    const QWidget* focus = QApplication::focusWidget();
    const bool hasKeyboard = focus && (focus == m_workflowView || focus == this || isAncestorOf(focus));
    // Changes a copy of the palette. KTActionShape::draw() takes the selection's colour from
    // Highlight and needs to know nothing of the focus.
    if (m_isSelected && !hasKeyboard)
        look.setColor(QPalette::Highlight, look.color(QPalette::Mid));
    shape().draw(painter, look,
        {
            .headerHeight = headerHeight(),
            // Without a view between them, the two lines would be one.
            .footerHeight = hostedView() ? footerHeight() : 0,
            .isCollapsed = m_isCollapsed,
            .isSelected = m_isSelected,
            .isDisabled = !isActionEnabled(),
            .isPlaceholder = isPlaceholder(),
        });
}

bool KTActionView::containsPoint(QPoint point) const
{
    // Tests the middle of the pixel. The margins and the notch are outside the outline, and the
    // tab is inside.
    return shape().outlinePath().contains(point + QPointF(0.5, 0.5));
}

bool KTActionView::headerContainsPoint(QPoint point) const
{
    // With the margin above it, or a drag that comes in over the first box would find no place.
    return QRect(0, 0, width(), m_titleBar->geometry().bottom() + 1).contains(point - pos());
}

bool KTActionView::footerContainsPoint(QPoint point) const
{
    // A hidden widget keeps its geometry, so without the first test a collapsed box would still
    // report a footer.
    return !m_footerBar->isHidden() && m_footerBar->geometry().contains(point - pos());
}

} // namespace kestrune
