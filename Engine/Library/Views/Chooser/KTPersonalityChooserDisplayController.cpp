/*
 * Lays out a dialog with a grid of workflow kinds, a box that describes the selected one, and a
 * row of buttons. Each change of the grid's selection runs updateDescription(), which fills the
 * box and enables or disables the Choose button. The dialog ends through done() with one of three
 * codes. The selected kind is read back from the grid, which holds the only record of it.
 */
#include "Engine/Library/Views/Chooser/KTPersonalityChooserDisplayController.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Library/KTPersonalityChooserItem.h"
#include "Engine/Library/Views/Chooser/KTPersonalityCollectionView.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Widgets/ImageView.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kestrune {
namespace {

using Chooser = KTPersonalityChooserDisplayController;

QLabel* createLabel(bool isBold)
{
    auto* label = new QLabel;
    // Titles and descriptions are handed in from elsewhere, so markup in them is shown as typed,
    // not interpreted.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(isBold);
    label->setFont(font);
    return label;
}

} // namespace

Chooser::KTPersonalityChooserDisplayController(QWidget* parent)
    : QDialog(parent)
    , m_prompt(createLabel(false))
    , m_grid(new KTPersonalityCollectionView)
    , m_selectionImageView(new ImageView)
    , m_selectionTitleView(createLabel(true))
    , m_selectionDescriptionView(createLabel(false))
    , m_openButton(new QPushButton(u'&' + KTLocalized("Open an Existing Document…")))
    , m_closeButton(new QPushButton)
    , m_chooseButton(new QPushButton)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    // The grid is the only part with a stretch, so it takes the extra height when the dialog
    // grows.
    layout->addWidget(m_grid, 1);
    layout->addWidget(createDescriptionBox());
    layout->addLayout(createButtonRow());
    m_chooseButton->setDefault(true);
    m_grid->setFocus();

    connect(m_grid, &QListWidget::itemSelectionChanged, this, &Chooser::updateDescription);
    connect(m_grid, &QListWidget::doubleClicked, this, &Chooser::choose);
    // The signal reports only later changes, so the empty state, with the Choose button disabled,
    // is set here.
    updateDescription();
}

QWidget* Chooser::createDescriptionBox()
{
    m_selectionImageView->setFixedSize(48, 48);
    m_selectionDescriptionView->setWordWrap(true);
    m_selectionDescriptionView->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // Room for the longest description, so that the grid stays put as the selection moves.
    m_selectionDescriptionView->setMinimumHeight(4 * fontMetrics().lineSpacing());

    auto* box = new QFrame;
    box->setFrameShape(QFrame::StyledPanel);
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    auto* layout = new QGridLayout(box);
    layout->setHorizontalSpacing(12);
    layout->addWidget(m_selectionImageView, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_selectionTitleView, 0, 1);
    layout->addWidget(m_selectionDescriptionView, 1, 1);
    return box;
}

QLayout* Chooser::createButtonRow()
{
    connect(m_openButton, &QPushButton::clicked, this, &Chooser::openAnExistingFile);
    connect(m_closeButton, &QPushButton::clicked, this, &Chooser::cancel);
    connect(m_chooseButton, &QPushButton::clicked, this, &Chooser::choose);

    auto* buttons = new QDialogButtonBox;
    // The roles let the box order the buttons as the platform does. The box's own accepted and
    // rejected signals are not connected; the clicked connections above end the dialog.
    buttons->addButton(m_closeButton, QDialogButtonBox::RejectRole);
    buttons->addButton(m_chooseButton, QDialogButtonBox::AcceptRole);
    auto* row = new QHBoxLayout;
    row->addWidget(m_openButton);
    row->addWidget(buttons, 1);
    return row;
}

void Chooser::setPersonalitiesToDisplay(const QList<Personality>& personalities)
{
    KTPersonalityTile::Items items;
    for (const Personality& personality : personalities)
        items.append(personality->personalityChooserItem());
    // A kind without a chooser item yields null, which the grid would dereference for its title.
    items.removeAll(nullptr);
    m_grid->setChooserItems(items);
}

Chooser::Personality Chooser::selectedWorkflowPersonality() const
{
    const auto item = m_grid->selectedChooserItem();
    return item ? item->workflowPersonality() : nullptr;
}

void Chooser::setSelectedWorkflowPersonality(const Personality& personality)
{
    // The search compares pointers, so it finds a kind only if that kind returns the same item
    // object each time. Null or an unlisted kind gives -1, which clears the selection.
    const qsizetype row = personality ? m_grid->chooserItems().indexOf(personality->personalityChooserItem()) : -1;
    m_grid->setCurrentRow(int(row), QItemSelectionModel::ClearAndSelect);
}

void Chooser::setChooserString(const QString& prompt)
{
    m_prompt->setText(prompt);
    m_grid->setAccessibleName(prompt);
}

void Chooser::setChooseButtonTitle(const QString& title)
{
    m_chooseButton->setText(title);
}

void Chooser::setCloseButtonTitle(const QString& title)
{
    m_closeButton->setText(title);
}

void Chooser::setShouldShowOpenButton(bool shouldShow)
{
    m_openButton->setVisible(shouldShow);
}

void Chooser::updateDescription()
{
    const auto item = m_grid->selectedChooserItem();
    m_selectionImageView->setImage(item ? item->imageRepresentation() : Image());
    m_selectionTitleView->setText(item ? item->imageTitle() : QString());
    // Read from the title label, so it must follow the line that sets it.
    m_selectionImageView->setAccessibleName(m_selectionTitleView->text());
    m_selectionDescriptionView->setText(item ? item->templateDescription() : QString());
    // Without a selection, neither a click on the button nor Return can end the dialog as Chosen.
    m_chooseButton->setEnabled(item != nullptr);
}

} // namespace kestrune
