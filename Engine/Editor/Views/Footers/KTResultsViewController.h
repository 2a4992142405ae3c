#pragma once

#include "Engine/Actions/KTAction.h"
#include "Engine/Editor/Views/Footers/KTResultsPresentations.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QWidget>

class QAbstractItemView;
class QButtonGroup;
class QLabel;
class QLayout;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QSlider;
class QStackedWidget;

namespace kestrune {

class KTImageView;
class KTResultsModel;
class KTResultsViewOverlayView;

/// The results pane: what an action produced in its last run, as icons, a list or text, which the user can search, copy
/// and drag out. It does nothing about a new output until it is showing. The box owns it. Main thread only.
class KTResultsViewController : public QWidget, public Responder {
    Q_OBJECT

public:
    static constexpr int DefaultHeight = 180;
    static constexpr double DefaultZoom = 0.5;

    explicit KTResultsViewController(QWidget* parent = nullptr);

    const std::shared_ptr<KTAction>& action() const { return m_action; }
    void setAction(std::shared_ptr<KTAction> action);
    bool isShowingResultsView() const { return m_isShowing; }
    void setShowingResultsView(bool isShowing);
    const KTResultsItemList& results() const;

    KTResultsPresentation selectedSegment() const;
    void setSelectedSegment(KTResultsPresentation segment);
    /// From 0 to 1: the size of the icons.
    double zoomValue() const;
    void setZoomValue(double zoom);

    /// Unless it is empty, this text covers the results and the controls are disabled.
    QString overlayString() const;
    void setOverlayString(const QString& text);

    /// Takes "copy" and "selectAll" for the icons and the list.
    std::optional<Command> commandNamed(const QString& name) override;

Q_SIGNALS:
    void outputChanged();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void createPresentations();
    void addItemView(QAbstractItemView* view);
    QLayout* createTopBar();
    QLayout* createBottomBar();

    void outputDidChange();
    void createResults();
    void clearResults();
    void updateResultsCount();
    void updateTextView();
    void updateControls();
    void applyZoom();
    /// Null while the text is shown.
    QAbstractItemView* currentItemView() const;
    void copySelection() const;

    std::shared_ptr<KTAction> m_action;
    Subscription m_outputObservation;
    KTResultsModel* m_model;
    QStackedWidget* m_tabView = nullptr;
    QListView* m_imageBrowserView = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    KTResultsViewOverlayView* m_overlay = nullptr;
    QButtonGroup* m_segments = nullptr;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_countField = nullptr;
    QSlider* m_zoomSlider = nullptr;
    KTImageView* m_smallerIcon = nullptr;
    KTImageView* m_largerIcon = nullptr;
    KTResultsPresentation m_richestPresentation = KTResultsPresentation::Icons;
    bool m_isShowing = false;
    bool m_hasCurrentResults = false;
    bool m_hasCurrentText = false;
};

} // namespace kestrune
