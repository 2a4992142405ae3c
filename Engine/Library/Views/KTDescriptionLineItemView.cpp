/*
 * Shows a label and its value side by side, or stacked when space is short, and acts as a link
 * when the key is that of the web site. The value is held twice: as given, for opening and for
 * callers, and with invisible places to break, for display. Set the key before the value, because
 * the accessible name is put together from the label's text at that moment. The table of labels
 * also determines the column width that the lines share.
 */
#include "Engine/Library/Views/KTDescriptionLineItemView.h"

#include "Engine/Core/KTFramework.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>

namespace kestrune {
namespace {

constexpr char WebsiteKey[] = "website";
// The zero width space: it draws nothing, but lets a line wrap where it stands.
constexpr QChar MayBreak(0x200B);

QLabel* createText(const QFont& font)
{
    auto* text = new QLabel;
    text->setTextFormat(Qt::PlainText);
    text->setFont(font);
    return text;
}

} // namespace

KTDescriptionLineItemView::KTDescriptionLineItemView(QWidget* parent)
    : QWidget(parent)
    , m_label(createText(labelFont()))
    , m_value(createText(valueFont()))
{
    m_label->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    m_label->setFixedWidth(maxLabelWidth());
    m_value->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    copyWithoutBreaks(m_value);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(3);
    layout->addWidget(m_label, 0, Qt::AlignTop);
    layout->addWidget(m_value, 1);
    // As narrow as its label, when its value goes below that.
    setMinimumWidth(maxLabelWidth());
}

const QList<std::pair<QString, QString>>& KTDescriptionLineItemView::labelsForKeys()
{
    // Built on the first call and then kept, so the labels stay in the language that was in use at
    // that time.
    static const QList<std::pair<QString, QString>> labels = [] {
        const std::pair<const char*, const char*> keys[] = {
            { "alert", "Warning:" },
            { "requires", "Requires:" },
            { "inputDescription", "Input:" },
            { "options", "Options:" },
            { "outputDescription", "Result:" },
            { "relatedItemsDescription", "Related Actions:" },
            { "note", "Note:" },
            { "version", "Version:" },
            { WebsiteKey, "Website:" },
            { "copyright", "Copyright:" },
        };
        QList<std::pair<QString, QString>> list;
        for (const auto& [key, label] : keys)
            list.append({ key, KTLocalized(label) });
        return list;
    }();
    return labels;
}

int KTDescriptionLineItemView::maxLabelWidth()
{
    // Measured once, in the bold label font. It needs the application object, which supplies the
    // font.
    static const int width = [] {
        const QFontMetrics metrics(labelFont());
        int widest = 0;
        for (const auto& [key, label] : labelsForKeys())
            widest = std::max(widest, metrics.horizontalAdvance(label));
        return widest + 4;
    }();
    return width;
}

QFont KTDescriptionLineItemView::labelFont()
{
    QFont font = valueFont();
    font.setBold(true);
    return font;
}

QFont KTDescriptionLineItemView::valueFont()
{
    return QApplication::font("QLabel");
}

void KTDescriptionLineItemView::setLabelKey(const QString& key)
{
    m_key = key;
    const auto& labels = labelsForKeys();
    const auto found = std::ranges::find(labels, key, &std::pair<QString, QString>::first);
    m_label->setText(found == labels.end() ? key : found->second);

    m_opensURL = key == WebsiteKey;
    // A label with selectable text would take the mouse press itself. Without interaction the
    // press passes on to this widget, where mousePressEvent opens the address.
    m_value->setTextInteractionFlags(m_opensURL ? Qt::NoTextInteraction : Qt::TextSelectableByMouse);
    m_value->setForegroundRole(m_opensURL ? QPalette::Link : QPalette::WindowText);
    setCursor(m_opensURL ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Focus is what brings key presses here, so a link can be reached with Tab and opened from the
    // keyboard.
    setFocusPolicy(m_opensURL ? Qt::TabFocus : Qt::NoFocus);
}

QString KTDescriptionLineItemView::breakableText(const QString& text)
{
    constexpr qsizetype longestUnbroken = 20;
    // Matches runs of 21 or more characters without white space. A word of 20 is left as it is.
    static const QRegularExpression longWord(QString(R"(\S{%1,})").arg(longestUnbroken + 1));
    QString result;
    qsizetype position = 0;
    for (const QRegularExpressionMatch& match : longWord.globalMatch(text)) {
        result += text.sliced(position, match.capturedStart() - position);
        qsizetype run = 0;
        for (const QChar letter : match.capturedView()) {
            result += letter;
            // A separator gives a break at once and restarts the count; other characters give one
            // after each 20 in a row. So 45 plain letters get breaks after the 20th and the 40th.
            if (QStringView(u"/.-_?&=#:@\\").contains(letter) || ++run >= longestUnbroken) {
                result += MayBreak;
                run = 0;
            }
        }
        position = match.capturedEnd();
    }
    // Adds what follows the last long word, which is the whole text if there was none.
    return result + text.sliced(position);
}

void KTDescriptionLineItemView::copyWithoutBreaks(QLabel* label)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto clean = [label, clipboard](QClipboard::Mode mode) {
        const QString copied = clipboard->text(mode);
        // Also ends the recursion: setting the text below signals another change, but by then
        // there are no breaks left to find.
        if (!copied.contains(MayBreak) || !label->hasSelectedText())
            return;
        const QString plain = QString(copied).remove(MayBreak);
        // The clipboard is rewritten only if it holds this label's own selection, so that text
        // copied from elsewhere, or from another label, is left alone.
        if (plain == label->selectedText().remove(MayBreak))
            clipboard->setText(plain, mode);
    };
    // With the label as context, both connections end when it is destroyed, and the captured
    // pointer is not used after that.
    QObject::connect(clipboard, &QClipboard::dataChanged, label, [=] { clean(QClipboard::Clipboard); });
    QObject::connect(clipboard, &QClipboard::selectionChanged, label, [=] { clean(QClipboard::Selection); });
}

void KTDescriptionLineItemView::setValueString(const QString& value)
{
    m_valueString = value;
    m_value->setText(breakableText(value));
    setAccessibleName(m_label->text() + u' ' + value);
}

void KTDescriptionLineItemView::resizeEvent(QResizeEvent* event)
{
    auto* layout = static_cast<QBoxLayout*>(this->layout());
    // Stacks once the value's column would be narrower than the label's. With labels 100 wide and
    // a spacing of 3, a width of 202 stacks, while 203 leaves the value 100 beside its label.
    const bool stacks = width() < 2 * maxLabelWidth() + layout->spacing();
    layout->setDirection(stacks ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Beside its value the label ends next to it; above the value it starts at the same edge.
    m_label->setAlignment((stacks ? Qt::AlignLeading : Qt::AlignTrailing) | Qt::AlignTop);
    QWidget::resizeEvent(event);
}

void KTDescriptionLineItemView::openURL() const
{
    // Uses the text as given, since the displayed one contains breaks that would become part of
    // the address. White space around it is dropped, and strict parsing rejects malformed text
    // instead of repairing it.
    const QUrl url(valueString().trimmed(), QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https"))
        QDesktopServices::openUrl(url);
}

void KTDescriptionLineItemView::mousePressEvent(QMouseEvent* event)
{
    if (m_opensURL && event->button() == Qt::LeftButton)
        return openURL();
    QWidget::mousePressEvent(event);
}

void KTDescriptionLineItemView::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key, Enter the one on the keypad.
    if (m_opensURL
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space))
        return openURL();
    QWidget::keyPressEvent(event);
}

} // namespace kestrune
