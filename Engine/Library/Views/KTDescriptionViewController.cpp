#include "Engine/Library/Views/KTDescriptionViewController.h"

#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Widgets/ImageView.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>

namespace kestrune {
namespace {

/// A label wraps only between words, so a long address or path, which would otherwise make the pane scroll sideways,
/// is given places to break: after its separators, and within any long run of letters. Short words stay as they are.
QString breakable(const QString& text)
{
    constexpr QChar mayBreak(0x200B);
    constexpr qsizetype longestUnbroken = 20;
    static const QRegularExpression longWord(QString(R"(\S{%1,})").arg(longestUnbroken + 1));
    QString result;
    qsizetype position = 0;
    for (const QRegularExpressionMatch& match : longWord.globalMatch(text)) {
        result += text.sliced(position, match.capturedStart() - position);
        qsizetype run = 0;
        for (const QChar letter : match.capturedView()) {
            result += letter;
            if (QStringView(u"/.-_?&=#:@\\").contains(letter) || ++run >= longestUnbroken) {
                result += mayBreak;
                run = 0;
            }
        }
        position = match.capturedEnd();
    }
    return result + text.sliced(position);
}

QLabel* createText(const QString& text, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(breakable(text));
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
        label->setText(formatString("<a href=\"%@\">%@</a>", url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
            breakable(address).toHtmlEscaped()));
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

/// In the order of the pane.
constexpr struct Line {
    const char* label = nullptr;
    QString (*text)(const KTDescriptionViewItem&) = nullptr;
    bool isWebsite = false;
} lines[] = {
    { "Warning:", [](const KTDescriptionViewItem& item) { return item.alert; } },
    { "Requires:", [](const KTDescriptionViewItem& item) { return item.requirements; } },
    { "Input:", [](const KTDescriptionViewItem& item) { return item.inputDescription(); } },
    { "Options:", [](const KTDescriptionViewItem& item) { return item.options; } },
    { "Result:", [](const KTDescriptionViewItem& item) { return item.outputDescription(); } },
    { "Related Actions:", [](const KTDescriptionViewItem& item) { return item.relatedItemsDescription(); } },
    { "Note:", [](const KTDescriptionViewItem& item) { return item.note; } },
    { "Version:", [](const KTDescriptionViewItem& item) { return item.version; } },
    { "Website:", [](const KTDescriptionViewItem& item) { return item.website; }, true },
    { "Copyright:", [](const KTDescriptionViewItem& item) { return item.copyright; } },
};

QLayout* createLines(const KTDescriptionViewItem& item)
{
    auto* layout = new QFormLayout;
    layout->setLabelAlignment(Qt::AlignTrailing | Qt::AlignTop);
    layout->setVerticalSpacing(3);
    // In a narrow pane a value goes below its label rather than past the pane's edge.
    layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Every item has its values start at the same place, whichever lines it has.
    int labelWidth = 0;
    for (const Line& line : lines) {
        QLabel* label = createText(KTLocalized(line.label), QFont::Bold);
        label->setWordWrap(false);
        labelWidth = std::max(labelWidth, label->sizeHint().width());
        if (const QString text = line.text(item); !text.isEmpty())
            layout->addRow(label, line.isWebsite ? createWebsite(text) : createText(text));
        else
            delete label;
    }
    for (int row = 0; row < layout->rowCount(); ++row)
        layout->itemAt(row, QFormLayout::LabelRole)->widget()->setMinimumWidth(labelWidth);
    return layout;
}

} // namespace

KTDescriptionViewController::KTDescriptionViewController(QWidget* parent) : QScrollArea(parent)
{
    setAccessibleName(KTLocalized("Description"));
    setFrameShape(NoFrame);
    setBackgroundRole(QPalette::Base);
    setWidgetResizable(true);
    // The lines wrap to the pane's width instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void KTDescriptionViewController::setDescriptionViewItem(const KTDescriptionViewItem* item)
{
    if (item ? m_item == *item : !m_item)
        return;
    m_item = item ? std::optional(*item) : std::nullopt;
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
