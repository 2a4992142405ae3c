/*
 * Shows an action's output on three pages: icons and a table, which share one model, and a text
 * view. A change of output clears the results and makes them anew, but only while the pane is
 * showing; the text waits until its page is selected. The richest presentation that suits the
 * output limits which pages can be chosen. updateControls() derives the state of the controls from
 * the current page and the overlay's text, so it runs after either changes.
 */
#include "Engine/Editor/Views/Footers/KTResultsViewController.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Controls/KTEditorLook.h"
#include "Engine/Editor/Views/Controls/KTImageTextCell.h"
#include "Engine/Editor/Views/Controls/KTImageView.h"
#include "Engine/Editor/Views/Footers/KTResultsModel.h"
#include "Engine/Editor/Views/Footers/KTResultsViewOverlayView.h"
#include "Platform/Widgets/Clipboard.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace kestrune {
namespace {

constexpr int SmallestCellSide = 48;
/// The slider's steps are points.
constexpr int ZoomRange = 80;
/// The cells' sizes suit letters this wide on average. A larger font enlarges the cells with it, or their titles would
/// be cut to a few letters.
constexpr double LetterWidthOfCellSizes = 6;

/// A picture above its title, in a cell of the view's grid.
class IconCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The parent must be a list view, for the cast. Cells are 2 smaller than the grid: a grid of
    // 48 gives 46.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return static_cast<const QListView*>(parent())->gridSize() - QSize(2, 2);
    }

protected:
    // Does not call the base class, so that the model is asked for the title and the picture
    // alone, not for the ordinary name and icon as well.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        option->index = index;
        // Without these flags the style would draw neither the text nor the icon set below.
        option->features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        option->text = index.data(KTResultsModel::ImageTitleRole).toString();
        option->icon = index.data(KTResultsModel::ImageRepresentationRole).value<QIcon>();
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = option->displayAlignment = Qt::AlignCenter;
        option->showDecorationSelected = true;
    }
};

// Attributes that a run lacks leave the text view's own font and colour in force. A link is merely
// underlined.
QTextCharFormat formatFor(const Dictionary& attributes)
{
    QTextCharFormat format;
    if (attributes[TextAttribute::Bold].toBool())
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(attributes[TextAttribute::Italic].toBool());
    format.setFontUnderline(
        attributes[TextAttribute::Underline].toBool() || attributes.containsKey(TextAttribute::Link));
    if (const auto family = attributes[TextAttribute::FontFamily].asString())
        format.setFontFamilies({ *family });
    // A missing size reads as 0 and is skipped. Larger ones are capped, so 400 becomes 288.
    if (const double size = attributes[TextAttribute::FontSize].toReal(); size > 0)
        format.setFontPointSize(std::min(size, 288.0));
    // Black is what most documents say for "no colour", and would vanish in a dark palette.
    if (const QColor color(attributes[TextAttribute::Color].toString()); color.isValid() && color != Qt::black)
        format.setForeground(color);
    return format;
}

KTImageView* createSizeIcon(int side, QWidget* parent)
{
    auto* icon = new KTImageView(parent);
    icon->setImage(KTEditorImage("KTPictureTemplate"));
    icon->setFixedSize(side, side);
    return icon;
}

} // namespace

KTResultsViewController::KTResultsViewController(QWidget* parent) : QWidget(parent), m_model(new KTResultsModel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 4);
    layout->setSpacing(4);
    layout->addLayout(createTopBar());
    // The pages must exist before the bottom bar's slider is first moved, since applyZoom() sets
    // the sizes of the icon view.
    createPresentations();
    layout->addWidget(m_tabView, 1);
    layout->addLayout(createBottomBar());

    setZoomValue(DefaultZoom);
    // Needs the buttons, pages, overlay and slider that the calls above created.
    updateControls();
    updateResultsCount();
}

QLayout* KTResultsViewController::createTopBar()
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    m_segments = new QButtonGroup(this);
    for (const auto& [image, label] : { std::pair { "KTIconsTemplate", KTLocalized("image view") },
             { "KTListTemplate", KTLocalized("list view") }, { "KTTextTemplate", KTLocalized("text view") } }) {
        QToolButton* button = KTCreateIconButton(image, label, this);
        button->setCheckable(true);
        // The count before the button is added becomes its id: 0, 1 and 2, which match both
        // KTResultsPresentation and the order of the pages.
        m_segments->addButton(button, bar->count());
        bar->addWidget(button);
    }
    // This signal comes from clicks, not from setChecked(), so updateControls() can check a button
    // without coming back here.
    connect(
        m_segments, &QButtonGroup::idClicked, this, [this](int id) { setSelectedSegment(KTResultsPresentation(id)); });

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName("searchField");
    m_searchField->setPlaceholderText(KTLocalized("Search"));
    m_searchField->setAccessibleName(KTLocalized("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMaximumWidth(180);
    // The model must be filtered first, as the count reads its number of rows.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setSearchText(text);
        updateResultsCount();
    });
    bar->addStretch();
    bar->addWidget(m_searchField);
    return bar;
}

void KTResultsViewController::createPresentations()
{
    m_tabView = new QStackedWidget(this);
    // Leaves room for one row of the smallest icons.
    m_tabView->setMinimumHeight(SmallestCellSide);
    // The pages' size hints are ignored, so that the pane's size does not depend on which page or
    // output is shown.
    m_tabView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // A wrapping list of equal cells is laid out without a look at any item.
    m_imageBrowserView = new QListView;
    m_imageBrowserView->setFlow(QListView::LeftToRight);
    m_imageBrowserView->setWrapping(true);
    m_imageBrowserView->setResizeMode(QListView::Adjust);
    m_imageBrowserView->setUniformItemSizes(true);
    m_imageBrowserView->setItemDelegate(new IconCell(m_imageBrowserView));
    // Pages are added in the order of KTResultsPresentation, because selectedSegment() converts
    // the page's index straight into one.
    addItemView(m_imageBrowserView);

    auto* table = new QTableView;
    auto* cell = new KTImageTextCell(table);
    cell->setVerticallyCentered(true);
    table->setItemDelegate(cell);
    table->setShowGrid(false);
    table->setWordWrap(false);
    // Tab then leaves the table for the next control instead of stepping through its cells.
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    // Otherwise the style's minimum could make rows taller than the size set next.
    table->verticalHeader()->setMinimumSectionSize(0);
    // The taller of the text and the icon, plus 4: a font 14 high gives rows of 20, one 22 high
    // gives 26.
    table->verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), KTImageTextCell::ImageSide) + 4);
    addItemView(table);

    m_textView = new QPlainTextEdit;
    m_textView->setReadOnly(true);
    m_textView->setUndoRedoEnabled(false);
    m_textView->setAccessibleName(KTLocalized("Results"));
    m_tabView->addWidget(m_textView);

    // A child of the stack but not one of its pages, so it does not shift their indexes. No layout
    // places it either; eventFilter() does.
    m_overlay = new KTResultsViewOverlayView(m_tabView);
    m_overlay->hide();
    m_tabView->installEventFilter(this);
}

void KTResultsViewController::addItemView(QAbstractItemView* view)
{
    // Both item views show the one model, so a search reaches both, while each has a selection of
    // its own.
    view->setModel(m_model);
    view->setAccessibleName(KTLocalized("Results"));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setTextElideMode(Qt::ElideMiddle);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter() take over the Copy shortcut.
    view->installEventFilter(this);
    m_tabView->addWidget(view);
}

QLayout* KTResultsViewController::createBottomBar()
{
    m_countField = new QLabel(this);
    m_countField->setObjectName("resultsCountField");
    m_countField->setFont(KTSmallFont(font()));
    m_countField->setMinimumHeight(18);
    m_smallerIcon = createSizeIcon(10, this);
    m_largerIcon = createSizeIcon(16, this);
    m_zoomSlider = new QSlider(Qt::Horizontal, this);
    m_zoomSlider->setAccessibleName(KTLocalized("Icon Size"));
    m_zoomSlider->setRange(0, ZoomRange);
    m_zoomSlider->setFixedWidth(96);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &KTResultsViewController::applyZoom);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_countField, 1);
    bar->addWidget(m_smallerIcon);
    bar->addWidget(m_zoomSlider);
    bar->addWidget(m_largerIcon);
    return bar;
}

// The results

void KTResultsViewController::setAction(std::shared_ptr<KTAction> action)
{
    m_action = std::move(action);
    // The former action's changes must no longer reach this pane.
    m_outputObservation.cancel();
    if (m_action) {
        // Delivered on the main thread because the handler changes widgets.
        m_outputObservation = m_action->observe(
            "output", [this](const Change&) { outputDidChange(); }, { .delivery = Delivery::MainThread });
    }
    // Clearing comes first: createResults() does nothing while results are marked as current.
    clearResults();
    createResults();
}

// Showing the pane makes the results if they are missing. Hiding it keeps those already made.
void KTResultsViewController::setShowingResultsView(bool isShowing)
{
    m_isShowing = isShowing;
    createResults();
}

const KTResultsItemList& KTResultsViewController::results() const
{
    return m_model->results();
}

void KTResultsViewController::outputDidChange()
{
    clearResults();
    createResults();
    // Sent last, so that a listener that asks for results() gets the new ones.
    Q_EMIT outputChanged();
}

void KTResultsViewController::clearResults()
{
    // Both marks fall together, as the text is made from the same output as the items.
    m_hasCurrentResults = m_hasCurrentText = false;
    m_model->setResults({});
    m_textView->clear();
    updateResultsCount();
}

void KTResultsViewController::createResults()
{
    // Items can be costly to make, so a hidden pane makes none. Nor does it while there is no
    // action or no output.
    if (!m_isShowing || m_hasCurrentResults || !m_action || m_action->output().isNil())
        return;
    // Set before the page is selected below, because updateTextView() does nothing without it.
    m_hasCurrentResults = true;
    m_model->setResults(m_action->outputAsArrayOfResultsItems().value_or(KTResultsItemList()));
    m_richestPresentation = KTRichestPresentationForOutput(*m_action);
    // Selects the current page again under the new limit. Icons gives way to List if the output
    // suits no icons, and a text page that is already showing gets its text. A later, richer
    // output does not bring the icons back.
    setSelectedSegment(selectedSegment());
    updateResultsCount();
}

void KTResultsViewController::updateResultsCount()
{
    // The total comes from the action and not the model, so it is right even while no results have
    // been made.
    const qsizetype count = m_action ? m_action->countOfOutput() : 0;
    const QString total = QLocale().toString(count);
    if (m_searchField->text().isEmpty()) {
        m_countField->setText(count == 1 ? KTLocalized("%@ item", total) : KTLocalized("%@ items", total));
        return;
    }
    // The model counts the matches, giving for example "3 of 12 items". The total decides between
    // singular and plural.
    const QString found = QLocale().toString(m_model->rowCount());
    m_countField->setText(
        count == 1 ? KTLocalized("%@ of %@ item", found, total) : KTLocalized("%@ of %@ items", found, total));
}

void KTResultsViewController::updateTextView()
{
    // The exchange marks the text as made and tells whether it already was. It is not reached
    // without results, so an early call does not use up the mark.
    if (!m_hasCurrentResults || std::exchange(m_hasCurrentText, true))
        return;
    const AttributedText text = m_action->richTextOutput().value_or(AttributedText());
    QTextCursor cursor(m_textView->document());
    // Groups the insertions into one edit, so that the document is not laid out again after each
    // run.
    cursor.beginEditBlock();
    for (const AttributedText::Run& run : text.runs())
        cursor.insertText(run.text, formatFor(run.attributes));
    cursor.endEditBlock();
    m_textView->moveCursor(QTextCursor::Start);
}

// The controls

KTResultsPresentation KTResultsViewController::selectedSegment() const
{
    return KTResultsPresentation(m_tabView->currentIndex());
}

// A larger value is a plainer presentation, so the maximum keeps to what the output allows: a
// request for Icons (0) when List (1) is the richest selects page 1.
void KTResultsViewController::setSelectedSegment(KTResultsPresentation segment)
{
    m_tabView->setCurrentIndex(int(std::max(segment, m_richestPresentation)));
    // The new page must not cover the overlay, which is its sibling.
    m_overlay->raise();
    if (selectedSegment() == KTResultsPresentation::Text)
        updateTextView();
    updateControls();
}

double KTResultsViewController::zoomValue() const
{
    return double(m_zoomSlider->value()) / ZoomRange;
}

void KTResultsViewController::setZoomValue(double zoom)
{
    // Cuts off fractions of a step: 0.5 sets 40 of 80. The icon view follows through the slider's
    // valueChanged signal.
    m_zoomSlider->setValue(int(zoom * ZoomRange));
}

void KTResultsViewController::applyZoom()
{
    // Letters 9 wide on average give 1.5. A narrow font gives 1, so cells do not shrink below the
    // slider's size.
    const double scale = std::max(1.0, fontMetrics().averageCharWidth() / LetterWidthOfCellSizes);
    const int side = qRound((SmallestCellSide + m_zoomSlider->value()) * scale);
    // What is left beside one line of title and 10 points of space. With the slider at 40, a scale
    // of 1 and a font 16 high, the cell is 88 and its picture 62.
    const int imageSide = side - fontMetrics().height() - 10;
    m_imageBrowserView->setGridSize({ side, side });
    m_imageBrowserView->setIconSize({ imageSide, imageSide });
}

QString KTResultsViewController::overlayString() const
{
    return m_overlay->overlayString();
}

void KTResultsViewController::setOverlayString(const QString& text)
{
    m_overlay->setOverlayString(text);
    m_overlay->setVisible(!text.isEmpty());
    m_overlay->raise();
    // Has to follow the new text, since a text that is not empty is what disables the controls.
    updateControls();
}

void KTResultsViewController::updateControls()
{
    const bool isEnabled = overlayString().isEmpty();
    const bool showsIcons = selectedSegment() == KTResultsPresentation::Icons;
    // Disabling the control that has the keyboard would pass it on to some other box.
    if (!isEnabled && parentWidget() && isAncestorOf(window()->focusWidget()))
        parentWidget()->setFocus();

    // Presentations richer than the output allows have smaller ids and stay disabled.
    for (QAbstractButton* button : m_segments->buttons())
        button->setEnabled(isEnabled && m_segments->id(button) >= int(m_richestPresentation));
    // Taken from the page and not from the click, which setSelectedSegment() may have turned into
    // another page.
    m_segments->button(m_tabView->currentIndex())->setChecked(true);
    // The search filters the model, which the text page does not show.
    m_searchField->setEnabled(isEnabled && currentItemView());
    m_countField->setEnabled(isEnabled);
    m_tabView->currentWidget()->setEnabled(isEnabled);
    m_zoomSlider->setEnabled(isEnabled);
    m_zoomSlider->setVisible(showsIcons);
    for (KTImageView* icon : { m_smallerIcon, m_largerIcon }) {
        icon->setOpacity(isEnabled ? 1 : 0.5);
        icon->setVisible(showsIcons);
    }
}

// Copying

QAbstractItemView* KTResultsViewController::currentItemView() const
{
    // Null on the text page, which is no item view. Callers rely on this to tell the pages apart.
    return qobject_cast<QAbstractItemView*>(m_tabView->currentWidget());
}

// Requires an item view as the current page; both callers make sure of one.
void KTResultsViewController::copySelection() const
{
    // Null when none of the selected items has a name, and the clipboard then keeps what it had.
    // Otherwise the contents, which the caller of mimeData() owns, are handed over to it.
    if (QMimeData* contents = m_model->mimeData(currentItemView()->selectionModel()->selectedIndexes()))
        Clipboard::setContents(std::unique_ptr<QMimeData>(contents));
}

// Offers Copy and Select All for the two item views. On the text page, or for other names, there
// is no command.
std::optional<Command> KTResultsViewController::commandNamed(const QString& name)
{
    QAbstractItemView* view = currentItemView();
    if (view && name == CommandName::Copy) {
        // Tells whether anything is selected at the time of asking, not when the command was made.
        return Command { [this](QObject*) { copySelection(); },
            [view](QAction&) { return view->selectionModel()->hasSelection(); } };
    }
    if (view && name == CommandName::SelectAll)
        return Command { [view](QObject*) { view->selectAll(); } };
    return std::nullopt;
}

void KTResultsViewController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The cells' sizes are computed from the font's metrics, so they are out of date once it
    // changes.
    if (event->type() == QEvent::FontChange)
        applyZoom();
}

bool KTResultsViewController::eventFilter(QObject* object, QEvent* event)
{
    // Keeps the overlay one pixel inside the stack's edges on all sides.
    if (object == m_tabView && event->type() == QEvent::Resize)
        m_overlay->setGeometry(m_tabView->rect().adjusted(1, 1, -1, -1));
    // By itself an item view copies only its current item.
    const bool isCopy = event->type() == QEvent::KeyPress && object == currentItemView()
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
    if (isCopy)
        copySelection();
    // True stops the key press here, or the view would go on to replace the clipboard with its
    // current item.
    return isCopy;
}

} // namespace kestrune
