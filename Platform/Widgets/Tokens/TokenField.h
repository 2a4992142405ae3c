#pragma once

#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/Tokens/TokenFieldDelegate.h"

#include <QTextEdit>
#include <QTextObjectInterface>

namespace kestrune {

class TokenCompleter;

/// A text field in which some objects stand as tokens. A token takes one position, and is selected, deleted, copied and
/// dragged as a whole. Main thread only.
///
/// The content is a list of objects: one for each token, and the text between them. Typing alone makes no token; typed
/// text is offered to the delegate on Return and when the field loses the keyboard. The binding "value" is that list.
class TokenField : public QTextEdit, public Bindable, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
    Q_PROPERTY(bool multiLine READ isMultiLine WRITE setMultiLine)
    Q_PROPERTY(bool bordered READ isBordered WRITE setBordered)

public:
    explicit TokenField(QWidget* parent = nullptr);
    ~TokenField() override;

    /// Never null: setting null brings back the default answers.
    const std::shared_ptr<TokenFieldDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<TokenFieldDelegate> delegate);

    /// A multi-line field wraps and scrolls, and Return breaks the line. In any other, Alt+Return does.
    bool isMultiLine() const { return m_isMultiLine; }
    void setMultiLine(bool isMultiLine);
    /// Without a border the field has no background either, and is as wide as its content.
    bool isBordered() const { return m_isBordered; }
    void setBordered(bool isBordered);

    /// A new list. Text that has not been edited comes back as the objects that it was made from.
    Array objectValue() const;
    /// Takes a list, one object or nil. This is no edit: nothing is reported, and nothing can be undone afterwards.
    void setObjectValue(const Value& objects);
    /// The objects, joined.
    QString stringValue() const { return objectValue().join(); }
    /// Asks the delegate again how the objects are shown.
    void refreshTokens();

    // Edits, which are reported and can be undone.

    /// Puts the objects, as they are, in place of the cursor's selection, and the caret after them.
    void replaceWithObjects(QTextCursor cursor, const Array& objects);
    void replaceToken(int position, const Value& object);
    /// Offers the typed text to the delegate, and ends the editing.
    void acceptTypedText();

    Array selectedObjects() const;
    /// The selection as it is shown.
    QString selectedString() const;
    /// Nil when there is no token at the position.
    Value tokenAt(int position) const;
    /// In the coordinates of the viewport.
    QRectF tokenRect(int position) const;

    bool showBoundValue(const QString& name, const Value& value) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The user has changed the content.
    void edited();
    void editingFinished();

protected:
    /// Comes before `edited`, and writes the content to the binding.
    virtual void textDidChange();
    /// Lets a subclass add to the menu for a click at that position.
    virtual void extendContextMenu(QMenu&, int /*position*/) { }

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    /// One token, or all the text between two.
    struct Run {
        int start = 0;
        int end = 0;
        bool isToken = false;
        QString text;
        /// Nothing for text that has been edited.
        std::optional<QList<Value>> objects;
    };

    /// What was inserted as one run. The formats of the document's characters refer to it by its index.
    struct Source {
        QList<Value> objects;
        QString text;
    };

    QSizeF intrinsicSize(QTextDocument*, int position, const QTextFormat& format) override;
    void drawObject(QPainter*, const QRectF& rect, QTextDocument*, int position, const QTextFormat& format) override;

    QList<Run> runs(int start, int end) const;
    QList<Run> runs() const;
    Array objectsOf(const QList<Run>& runs) const;
    const Source* sourceOf(const QTextFormat& format) const;
    TokenLook lookOf(const Value& object) const;
    QTextCursor cursorOver(int start, int end) const;
    void insertObjects(QTextCursor& cursor, const Array& objects);
    void insertRun(QTextCursor& cursor, Source source, bool isToken);
    void contentChanged();

    void drawPanel();
    void updateMargins();
    int heightForLines(int count) const;

    void offerCompletions();
    void insertCompletion(const QString& completion);
    std::optional<int> tokenPositionAt(QPoint point) const;
    bool showTokenMenu(int position);
    void dragSelection();
    Qt::DropAction actionForDrop(const QDropEvent& event) const;
    std::unique_ptr<QMimeData> exportSelection() const;
    Array importObjects(const QMimeData& source);

    std::shared_ptr<TokenFieldDelegate> m_delegate;
    QList<Source> m_sources;
    /// The content as it was last set or reported.
    Array m_reportedValue;
    /// Drawn after the text, because Qt veils a selected object with the colour of the selection.
    QList<std::pair<TokenLook, QRectF>> m_selectedTokens;
    TokenCompleter* m_completer = nullptr;
    /// Where the text that is being completed begins.
    int m_completionStart = 0;
    /// Where the mouse went down inside the selection, until that becomes a click or a drag.
    std::optional<QPoint> m_pressPoint;
    bool m_isMultiLine = false;
    bool m_isBordered = true;
    bool m_isSettingValue = false;
    bool m_isSelecting = false;
    bool m_hasTypedText = false;
};

} // namespace kestrune
