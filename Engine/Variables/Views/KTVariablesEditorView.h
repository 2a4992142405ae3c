#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kestrune {

class KTPathPopUpButton;
class KTTokenField;
class KTVariablesEditorController;
class PopUpButton;
class TokenField;
class TokenFieldDelegate;

/// The pane of the variables editor: the variable's name, the controls for the value of its kind, and Done and Cancel,
/// in a rounded frame with a title bar of its own. It is laid out in code and sizes itself to the kind shown; a storage
/// variable has only its name. Its window, or the layout that holds it, owns it. Main thread only.
///
/// The controls are bound to the controller's copy of the variable. A date or time pattern is edited as tokens in
/// pieces of the pane's own, which reach the copy only on Done.
class KTVariablesEditorView : public QWidget {
    Q_OBJECT

public:
    /// A date or a time.
    enum class Moment { Date, Time };

    explicit KTVariablesEditorView(QWidget* parent = nullptr);
    ~KTVariablesEditorView() override;

    /// Not owned.
    KTVariablesEditorController* controller() const;
    /// Sets the pane up for the controller's variable, with no switches of style recorded. Null empties it.
    void setController(KTVariablesEditorController* controller);

    /// The kind of variable shown.
    QString title() const { return m_title; }

    // What Done commits besides the copy.

    /// The shell chosen for a shell script, or the empty string.
    QString selectedShell() const;
    /// The custom date or time pattern, when that is the value rather than a style.
    std::optional<QString> customPattern() const;

    // Date and time styles.

    bool usesCustomFormat(Moment moment) const;
    /// Chooses the style at that index of the style pop-up, as the user does.
    void useFormat(Moment moment, int index);
    void useCustomFormat(Moment moment);
    /// Whether the user switched from a style to the custom pattern, or back, during this edit.
    bool didSwitchToCustomFormat(Moment moment) const;
    bool didSwitchToDefinedFormat(Moment moment) const;
    /// The height of the box with the custom pattern and the sample tokens; 0 while it is hidden.
    int customFormatBoxHeight(Moment moment) const;
    /// Today, as the short, medium, long and full date styles of the user's locale give it.
    static QStringList currentDateValues();

    /// Fits the pane to the kind shown, and reports `layoutChanged`.
    void reLayout();

    // The controls.

    QLineEdit* nameField() const { return m_nameField; }
    KTTokenField* valueField() const { return m_valueField; }
    PopUpButton* formatPopUp(Moment moment) const;
    TokenField* customFormatField(Moment moment) const;
    QList<TokenField*> sampleFields(Moment moment) const;
    KTPathPopUpButton* pathPopUp() const { return m_pathPopUp; }
    QPlainTextEdit* scriptView() const { return m_scriptView; }
    PopUpButton* shellPopUp() const { return m_shellPopUp; }
    QPlainTextEdit* shellScriptView() const { return m_shellScriptView; }
    QPushButton* doneButton() const { return m_doneButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    /// The page of value controls shown, or null for a kind without one.
    QWidget* valuePage() const;

    /// The title bar's height.
    int titleBarHeight() const;
    /// The rounded outline that the pane draws, and that its window takes as its shape.
    static QPainterPath outline(const QRectF& rect);

Q_SIGNALS:
    /// The pane changed its size.
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// Escape is Cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct MomentControls;

    void buildName();
    void buildTextPage();
    void buildMomentPage(Moment moment);
    void buildPathPage();
    void buildScriptPage();
    void buildShellScriptPage();
    void buildButtons();
    QWidget* addPage();

    void unbind();
    void showPage(QWidget* page);
    void setUpMoment(Moment moment);
    void fillFormatPopUp(Moment moment);
    void setCustomFormatBoxHidden(Moment moment, bool isHidden);
    void setUpShellScript();
    void patternWasEdited();
    MomentControls& controlsOf(Moment moment) const;

    QPointer<KTVariablesEditorController> m_controller;
    QString m_title;
    std::shared_ptr<TokenFieldDelegate> m_valueDelegate;
    std::shared_ptr<TokenFieldDelegate> m_dateFormatDelegate;

    QLineEdit* m_nameField = nullptr;
    QWidget* m_pages = nullptr;
    QWidget* m_textPage = nullptr;
    KTTokenField* m_valueField = nullptr;
    std::unique_ptr<MomentControls> m_date;
    std::unique_ptr<MomentControls> m_time;
    QWidget* m_pathPage = nullptr;
    KTPathPopUpButton* m_pathPopUp = nullptr;
    QWidget* m_scriptPage = nullptr;
    QPlainTextEdit* m_scriptView = nullptr;
    QWidget* m_shellScriptPage = nullptr;
    PopUpButton* m_shellPopUp = nullptr;
    QPlainTextEdit* m_shellScriptView = nullptr;
    QPushButton* m_doneButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace kestrune
