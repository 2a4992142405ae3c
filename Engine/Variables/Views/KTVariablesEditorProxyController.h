#pragma once

#include "Engine/Variables/Views/EditorWindowAnimation.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>

#include <optional>

namespace kestrune {

class KTVariablesEditorController;
class KTVariablesEditorView;
class KTVariablesEditorWindow;

/// Shows the variables editor in its window beside the control that asked for it: below the control, or above it
/// and to its left where the screen ends. It opens the window with an inflate-and-settle animation and shrinks it to
/// close, puts it back in its place after the user has moved it, its parent window or the control, and closes it on a
/// right or middle click in the parent window or when that window begins a sheet. It never closes an edit with changes,
/// unless the parent window goes, which cancels the edit; a sheet only hides such an edit until it ends.
///
/// One for the process, made on first use. Its window belongs to the workflow view's window. Main thread only.
class KTVariablesEditorProxyController : public QObject {
    Q_OBJECT

public:
    /// Where the window goes, and which corner of it is nearest the control.
    struct Placement {
        QPoint origin;
        bool isAbove = false;
        bool isLeft = false;

        bool operator==(const Placement&) const = default;
    };

    static KTVariablesEditorProxyController& sharedInstance();

    /// The workflow view whose variable is edited. Its window is the parent window.
    QWidget* view() const { return m_view; }
    void setView(QWidget* view) { m_view = view; }
    /// The control beside which the editor shows: a token field, a table or list, or any other. May be null.
    QWidget* control() const { return m_control; }
    void setControl(QWidget* control) { m_control = control; }
    /// Where on the screen the user asked for the editor, as at a token in a field. Nothing when it is not known.
    std::optional<QPoint> mouseClick() const { return m_mouseClick; }
    void setMouseClick(std::optional<QPoint> click) { m_mouseClick = click; }

    /// Null before the window was first shown, and after its parent window was destroyed.
    KTVariablesEditorWindow* editorWindow() const;
    KTVariablesEditorView* editorView() const;

    /// Shows the editor for the controller's edit, first closing the one that is shown. False when that refuses or
    /// there is no view with a window.
    bool displayDetailsWindow(KTVariablesEditorController& controller);
    /// False, with nothing changed, while the edit has unsaved changes.
    bool closeDetailsWindow();
    /// Drops the edit, changes and all, and hides the window at once: for when what the edit was for goes away.
    void cancelDetailsWindow();
    /// Also while a sheet of the parent window has put an edit with changes away, unseen, until the sheet ends.
    bool detailsWindowIsVisible() const;
    bool isAnimating() const;

    /// The screen rectangle beside which the editor is placed.
    QRect anchorRect() const;
    Placement _bestEditorWindowPosition() const;
    /// Below the anchor, with the window's left edge at the anchor's; then above it; then both again with the right
    /// edges lined up. When none fits, below, moved onto the screen.
    static Placement bestPlacement(const QRect& anchor, const QSize& size, const QRect& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KTVariablesEditorProxyController();

    void makeWindow(QWidget& parentWindow);
    void keepAnchor();
    Qt::Corner anchoredCorner() const;
    void place();
    void placeLater();
    void snapBack();
    void putAway(bool isPutAway);
    void watchParentWindow(bool watches);
    void finishAnimations();

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_control;
    std::optional<QPoint> m_mouseClick;
    /// Where the click was in the control, or the row that was clicked when the control is a list or table.
    std::optional<QPoint> m_clickInControl;
    QPersistentModelIndex m_anchorRow;
    QPointer<KTVariablesEditorWindow> m_editorWindow;
    QPointer<QWidget> m_parentWindow;
    Placement m_placement;
    bool m_isPutAway = false;
    bool m_isPlacingLater = false;
    EditorWindowAnimation m_openAnimation { EditorWindowAnimation::Kind::Open };
    EditorWindowAnimation m_closeAnimation { EditorWindowAnimation::Kind::Close };
    EditorWindowAnimation m_relocateAnimation { EditorWindowAnimation::Kind::Relocate };
};

} // namespace kestrune
