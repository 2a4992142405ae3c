#include "Engine/Library/Views/KTDescriptionViewController.h"

#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Widgets/ImageView.h"

#include <QFormLayout>
#include <QLabel>

namespace kestrune {
namespace {

QLabel* createText(const QString& text, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

/// The address comes from a bundle that has not been assessed, so only one of the web can be followed.
QLabel* createWebsite(const QString& address)
{
    QLabel* label = createText(address);
    if (const QUrl url(address); url.scheme() == u"http" || url.scheme() == u"https") {
        label->setTextFormat(Qt::RichText);
        label->setText(formatString(
            "<a href=\"%@\">%@</a>", url.toString(QUrl::FullyEncoded).toHtmlEscaped(), address.toHtmlEscaped()));
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setOpenExternalLinks(true);
    }
    return label;
}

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

QLayout* createLines(const KTDescriptionViewItem& item)
{
    auto* lines = new QFormLayout;
    lines->setLabelAlignment(Qt::AlignTrailing | Qt::AlignTop);
    lines->setVerticalSpacing(3);
    const auto add = [&](const QString& title, const QString& text, bool isWebsite = false) {
        if (text.isEmpty())
            return;
        QLabel* label = createText(title, QFont::Bold);
        label->setWordWrap(false);
        lines->addRow(label, isWebsite ? createWebsite(text) : createText(text));
    };
    add(KTLocalized("Warning:"), item.alert);
    add(KTLocalized("Requires:"), item.requirements);
    add(KTLocalized("Input:"), item.inputDescription());
    add(KTLocalized("Options:"), item.options);
    add(KTLocalized("Result:"), item.outputDescription());
    add(KTLocalized("Related Actions:"), item.relatedItemsDescription());
    add(KTLocalized("Note:"), item.note);
    add(KTLocalized("Version:"), item.version);
    add(KTLocalized("Website:"), item.website, true);
    add(KTLocalized("Copyright:"), item.copyright);
    return lines;
}

} // namespace

KTDescriptionViewController::KTDescriptionViewController(QWidget* parent) : QScrollArea(parent)
{
    setAccessibleName(KTLocalized("Description"));
    setFrameShape(NoFrame);
    setBackgroundRole(QPalette::Base);
    setWidgetResizable(true);
}

void KTDescriptionViewController::setDescriptionViewItem(const KTDescriptionViewItem* item)
{
    auto* content = new QWidget;
    if (item) {
        auto* layout = new QVBoxLayout(content);
        layout->addLayout(createTitle(*item));
        if (const QString summary = item->summaryDescription(); !summary.isEmpty())
            layout->addWidget(createText(summary));
        layout->addLayout(createLines(*item));
        layout->addStretch();
    }
    setWidget(content);
}

} // namespace kestrune
