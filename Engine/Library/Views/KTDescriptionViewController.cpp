/*
 * Fills a scrolling pane from a description item: a title row, a summary if there is one, and a
 * line for each key that has text. The order of the lines comes from
 * KTDescriptionLineItemView::labelsForKeys and their texts from the table here, so a new key needs
 * an entry in both. A different item replaces the whole content widget, and a copy of the item is
 * kept to recognise the same one when it is set again.
 */
#include "Engine/Library/Views/KTDescriptionViewController.h"

#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Library/Views/KTDescriptionLineItemView.h"
#include "Platform/Widgets/ImageView.h"

#include <QBoxLayout>
#include <QLabel>

namespace kestrune {
namespace {

QLabel* createText(const QString& text, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel;
    // Set before the text, so that tags in it are displayed as written and not taken for rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(KTDescriptionLineItemView::breakableText(text));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KTDescriptionLineItemView::copyWithoutBreaks(label);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// The layout and its widgets have no parent yet. They get one when setDescriptionViewItem adds the
// layout to that of the content widget.
QLayout* createTitle(const KTDescriptionViewItem& item)
{
    auto* icon = new ImageView;
    icon->setImage(item.image);
    icon->setFixedSize(32, 32);
    QLabel* name = createText(item.name, QFont::Bold);
    name->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);

    auto* title = new QHBoxLayout;
    title->addWidget(icon);
    title->addWidget(name, 1);
    return title;
}

/// The texts that the lines show, by their keys.
QString textForKey(const KTDescriptionViewItem& item, const QString& key)
{
    static const QHash<QString, QString (*)(const KTDescriptionViewItem&)> texts {
        { "alert", [](const KTDescriptionViewItem& item) { return item.alert; } },
        { "requires", [](const KTDescriptionViewItem& item) { return item.requirements; } },
        { "inputDescription", [](const KTDescriptionViewItem& item) { return item.inputDescription(); } },
        { "options", [](const KTDescriptionViewItem& item) { return item.options; } },
        { "outputDescription", [](const KTDescriptionViewItem& item) { return item.outputDescription(); } },
        { "relatedItemsDescription", [](const KTDescriptionViewItem& item) { return item.relatedItemsDescription(); } },
        { "note", [](const KTDescriptionViewItem& item) { return item.note; } },
        { "version", [](const KTDescriptionViewItem& item) { return item.version; } },
        { "website", [](const KTDescriptionViewItem& item) { return item.website; } },
        { "copyright", [](const KTDescriptionViewItem& item) { return item.copyright; } },
    };
    // An unknown key gives a null function pointer, hence an empty text, and createLines then
    // leaves the line out.
    const auto text = texts.value(key);
    return text ? text(item) : QString();
}

QLayout* createLines(const KTDescriptionViewItem& item)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(3);
    for (const auto& [key, label] : KTDescriptionLineItemView::labelsForKeys()) {
        if (const QString text = textForKey(item, key); !text.isEmpty()) {
            auto* line = new KTDescriptionLineItemView;
            // The key goes first: setValueString reads the label's text for the accessible name.
            line->setLabelKey(key);
            line->setValueString(text);
            layout->addWidget(line);
        }
    }
    return layout;
}

} // namespace

KTDescriptionViewController::KTDescriptionViewController(QWidget* parent) : QScrollArea(parent)
{
    setAccessibleName(KTLocalized("Description"));
    setFrameShape(NoFrame);
    setBackgroundRole(QPalette::Base);
    // Makes the content follow the viewport's width, without which the labels would have no width
    // to wrap to.
    setWidgetResizable(true);
    // The lines wrap to the pane's width instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void KTDescriptionViewController::setDescriptionViewItem(const KTDescriptionViewItem* item)
{
    // With an item, compares it by value with the one on display, which is never equal while the
    // pane is empty. With null, returns if the pane is empty already.
    if (item ? m_item == *item : !m_item)
        return;
    // A copy, so the caller's item may be a local variable that ends after the call.
    m_item = item ? std::optional(*item) : std::nullopt;
    auto* content = new QWidget;
    if (item) {
        auto* layout = new QVBoxLayout(content);
        layout->addLayout(createTitle(*item));
        if (const QString summary = item->summaryDescription(); !summary.isEmpty())
            layout->addWidget(createText(summary));
        layout->addLayout(createLines(*item));
        // Takes up the spare height, so that the texts stay together at the top.
        layout->addStretch();
    }
    // The scroll area deletes the previous content widget, and with it the old labels. An emptied
    // pane gets a blank widget.
    setWidget(content);
}

} // namespace kestrune
