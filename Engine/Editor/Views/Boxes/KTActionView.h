#pragma once

#include "Engine/Actions/KTActionViews.h"
#include "Engine/Editor/Views/Boxes/KTActionShape.h"
#include "Platform/Objects/Value.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QPointer>
#include <QWidget>

class QMenu;

namespace kestrune {

class KTAction;
class KTActionFooterBar;
class KTActionShowWhenRunOverlayView;
class KTActionTitleBar;
class KTResultsViewController;
class KTShowWhenRunController;
class KTWorkflowView;

/// What a box sends up the responder chain for "Show in Library". The sender's property of the second name is the
/// bundle identifier of an installed action.
inline constexpr char KTSelectActionInLibraryCommand[] = "selectActionInLibrary";
inline constexpr char KTBundleIdentifierProperty[] = "bundleIdentifier";

/// The box that shows one action of a workflow: a title bar, the action's own view, a footer bar and, on demand, the
/// results pane or the options pane.
///
/// The workflow view owns it and gives it the height that it asks for. The action's view is only borrowed, and is
/// handed back when the box closes or dies. As a responder the box takes the commands below, by their names. Main
/// thread only.
class KTActionView : public QWidget, public KTActionBox, public Responder {
    Q_OBJECT

public:
    enum class DisplayState { Idle, Running, Finished, Stopped, Failed };
    enum class Footer { None, Results, ShowWhenRun };

    /// A child of the workflow view, which may be null. It starts collapsed if the definition says so or the action is
    /// disabled, and takes neither the focus nor the scroll position.
    KTActionView(std::shared_ptr<KTAction> action, KTWorkflowView* workflowView);
    ~KTActionView() override;

    /// The nearest box among the widget's ancestors, or null.
    static KTActionView* enclosingActionView(const QWidget& widget);

    const std::shared_ptr<KTAction>& action() const { return m_action; }
    KTWorkflowView* workflowView() const { return m_workflowView; }
    /// The workflow view has let go of the box: it hands the action's view back and follows the action no longer.
    void _didClose();
    QString description() const;

    // State.

    QString title() const;
    void setTitle(const QString& title);
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool isSelected);
    bool isCollapsed() const { return m_isCollapsed; }
    /// Also scrolls to the box and gives it the focus. A placeholder does not collapse.
    void setCollapsed(bool isCollapsed) override;
    /// The same without scrolling and focusing, for changing many boxes at once.
    void setCollapsedQuietly(bool isCollapsed);
    /// These two are about the action; the widget itself stays enabled.
    bool isActionEnabled() const;
    void setActionEnabled(bool isEnabled);
    void updateForEnabledStateChange() override;
    DisplayState displayState() const { return m_displayState; }
    void setDisplayState(DisplayState state);
    bool isRunning() const { return m_displayState == DisplayState::Running; }

    // What the definition keeps.

    void updateParameters() override;
    Dictionary propertyList() const;
    Value parameterValueWithName(const QString& name) const;
    void setParameterValue(const Value& value, const QString& name);

    // Shape.

    /// The connections have changed. Cheap: they are looked at when the box is next drawn.
    void refresh();
    const KTActionShape& shape() const;
    bool shouldShowInputConnection() const;
    bool shouldShowOutputConnection() const;
    int headerHeight() const;
    /// From the top of the footer bar to the bottom of the panel.
    int footerHeight() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// In the box's coordinates.
    bool containsPoint(QPoint point) const;
    /// These are in the coordinates of the workflow view. The last four ignore the horizontal position.
    bool headerContainsPoint(QPoint point) const;
    bool footerContainsPoint(QPoint point) const;
    bool isAbovePoint(QPoint point) const { return point.y() > geometry().bottom(); }
    bool isBelowPoint(QPoint point) const { return point.y() < y(); }
    bool upperHalfContainsPoint(QPoint point) const { return 2 * (point.y() - y()) <= height(); }
    bool lowerHalfContainsPoint(QPoint point) const { return !upperHalfContainsPoint(point); }

    /// Whether the user can drag the bottom edge, which is `resizeArea`.
    bool allowsResize() const;
    QRect resizeArea() const;

    // Panes. Each is made on first use.

    /// A collapsed box remembers its pane.
    Footer visibleFooter() const { return m_footer; }
    QWidget* currentFooterView() const;
    bool isShowingResultsView() const { return m_footer == Footer::Results; }
    KTResultsViewController& resultsViewController();
    KTShowWhenRunController& showWhenRunController();
    /// While this is on, each control of the action that can be shown by itself has a check box over it.
    bool isEditingShowWhenRunItems() const { return m_isEditingShowWhenRunItems; }
    void setEditingShowWhenRunItems(bool isEditing);
    /// Turns that on exactly when the options pane is open and the action is to show only selected items.
    void updateEditingOfShowWhenRunItems();

    // Commands. Those that edit the workflow beep while it is not editable.

    void showResults();
    void hideResults();
    void toggleResults();
    void toggleShowWhenRun();
    void toggleCollapsed();
    void rename();
    void deleteAction();
    void duplicate();
    void moveUp();
    void moveDown();
    void toggleInputIgnored();
    void toggleDisabled();
    void showInTavrin();
    void showInLibrary();

    std::optional<Command> commandNamed(const QString& name) override;
    QMenu& optionsMenu();

    // Drags.

    /// An alpha outside 0 to 1 is taken as 1.
    QPixmap imageWithAlpha(qreal alpha);
    static QPixmap multiSelectionDragImageWithCount(qsizetype count, qreal pixelRatio, QPoint* hotSpot = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Click { Elsewhere, InHeader, InResizeArea };

    bool isPlaceholder() const;
    bool isEditable() const;
    bool checkEditable() const;
    void showRunState();

    QWidget* hostedView() const;
    void hostActionView();
    void layOut();
    void heightDidChange();
    void updateResizeHandle();
    int actionViewHeight(int boxWidth) const;
    int footerViewHeight() const;
    void moveBottomEdgeTo(int y);

    void showFooter(Footer footer);
    /// Empty when there are results to show.
    QString resultsOverlayString() const;
    void setResultsOverlayViewString();
    void beginEditingShowWhenRunItems();
    void endEditingShowWhenRunItems();
    void storeSelectedShowWhenRunItemNames();

    bool isInHeader(QPoint point) const;
    void applySelectionRule(Qt::KeyboardModifiers keys);
    void toggleCollapsedWithKeys(Qt::KeyboardModifiers keys);
    void popUpOptionsMenu(QPoint globalPosition);
    void dragSelectedActions();
    void endRenaming(const QString& text);
    /// Can be undone.
    void setComment(const QString& comment);

    const std::shared_ptr<KTAction> m_action;
    KTWorkflowView* m_workflowView;
    KTActionTitleBar* m_titleBar = nullptr;
    KTActionFooterBar* m_footerBar = nullptr;
    QPointer<QWidget> m_actionView;
    KTResultsViewController* m_results = nullptr;
    KTShowWhenRunController* m_showWhenRun = nullptr;
    QList<KTActionShowWhenRunOverlayView*> m_showWhenRunOverlays;
    QWidget* m_resizeHandle = nullptr;
    QMenu* m_optionsMenu = nullptr;
    mutable std::optional<KTActionShape> m_shape;
    Subscription m_progressObservation;

    /// What the action's view and the results pane get, unless they need more. The user's resizing changes them.
    int m_actionViewHeight = 0;
    int m_resultsHeight;
    DisplayState m_displayState = DisplayState::Idle;
    Footer m_footer = Footer::None;
    Click m_click = Click::Elsewhere;
    QPoint m_clickPosition;
    bool m_isSelected = false;
    bool m_isCollapsed = false;
    bool m_isEditingShowWhenRunItems = false;
};

} // namespace kestrune
