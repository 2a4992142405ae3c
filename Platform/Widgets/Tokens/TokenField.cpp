// The content of a token field, and how it is drawn. What the user does with it is in TokenFieldInput.cpp.

#include "Platform/Widgets/Tokens/TokenField.h"

#include "Platform/Widgets/Beep.h"
#include "Platform/Widgets/Form.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QtMath>

namespace kestrune {

REGISTER_FORM_CLASS(TokenField)

namespace {

constexpr int TokenObject = QTextFormat::UserObject;
constexpr int SourceProperty = QTextFormat::UserProperty;
constexpr int borderWidth = 2;
constexpr int textMargin = 2;
/// A field that is not multi-line still shows this many lines, if its text has them.
constexpr int maximumLineCount = 6;

/// The text as a document gives it back.
QString withLineFeeds(QString text)
{
    return text.replace("\r\n", "\n").replace(u'\r', u'\n').replace(QChar::ParagraphSeparator, u'\n');
}

bool isTokenCharacter(QChar character, const QTextFormat& format)
{
    return character == QChar::ObjectReplacementCharacter && format.objectType() == TokenObject;
}

} // namespace

TokenField::TokenField(QWidget* parent) : QTextEdit(parent), m_delegate(std::make_shared<TokenFieldDelegate>())
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    document()->documentLayout()->registerHandler(TokenObject, this);
    setMultiLine(false);
    setObjectValue({});
    connect(this, &QTextEdit::textChanged, this, &TokenField::contentChanged);
}

TokenField::~TokenField()
{
    // The base class may still lay out and change its document.
    disconnect(this, &QTextEdit::textChanged, this, nullptr);
    document()->documentLayout()->unregisterHandler(TokenObject, this);
}

void TokenField::setDelegate(std::shared_ptr<TokenFieldDelegate> delegate)
{
    const Array objects = objectValue();
    m_delegate = delegate ? std::move(delegate) : std::make_shared<TokenFieldDelegate>();
    setObjectValue(objects);
}

void TokenField::setMultiLine(bool isMultiLine)
{
    m_isMultiLine = isMultiLine;
    setLineWrapMode(isMultiLine ? WidgetWidth : NoWrap);
    setVerticalScrollBarPolicy(isMultiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, isMultiLine ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateMargins();
}

void TokenField::setBordered(bool isBordered)
{
    m_isBordered = isBordered;
    updateMargins();
    update();
}

// Reading the content

const TokenField::Source* TokenField::sourceOf(const QTextFormat& format) const
{
    const int index = format.hasProperty(SourceProperty) ? format.intProperty(SourceProperty) : -1;
    return index >= 0 && index < m_sources.size() ? &m_sources.at(index) : nullptr;
}

QList<TokenField::Run> TokenField::runs(int start, int end) const
{
    QList<Run> found;
    QList<const Source*> sources;
    const auto add = [&](int position, QChar character, const Source* source, bool isToken) {
        if (position < start || position >= end)
            return;
        if (isToken || found.isEmpty() || found.last().isToken) {
            found.append({ position, position, isToken });
            sources.append(source);
        }
        found.last().text += character;
        found.last().end = position + 1;
    };
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto each = block.begin(); !each.atEnd(); ++each) {
            const QTextCharFormat format = each.fragment().charFormat();
            const Source* source = sourceOf(format);
            int position = each.fragment().position();
            for (const QChar character : each.fragment().text())
                add(position++, character, source, source && isTokenCharacter(character, format));
        }
        if (block.next().isValid())
            add(block.next().position() - 1, u'\n', sourceOf(block.next().charFormat()), false);
    }

    for (qsizetype index = 0; index < found.size(); ++index) {
        if (sources[index] && sources[index]->text == found[index].text)
            found[index].objects = sources[index]->objects;
    }
    return found;
}

QList<TokenField::Run> TokenField::runs() const
{
    return runs(0, document()->characterCount() - 1);
}

Array TokenField::objectsOf(const QList<Run>& runs) const
{
    Array objects;
    for (const Run& run : runs) {
        if (run.objects) {
            objects.appendAll(Array(*run.objects));
            continue;
        }
        const Value object = m_delegate->representedObjectForEditingString(*this, run.text);
        objects.append(object.isNil() ? Value(run.text) : object);
    }
    return objects;
}

Array TokenField::objectValue() const
{
    return objectsOf(runs());
}

Array TokenField::selectedObjects() const
{
    return objectsOf(runs(textCursor().selectionStart(), textCursor().selectionEnd()));
}

QString TokenField::selectedString() const
{
    QString text;
    for (const Run& run : runs(textCursor().selectionStart(), textCursor().selectionEnd()))
        text += run.isToken && run.objects ? m_delegate->displayString(*this, run.objects->first()) : run.text;
    return text;
}

Value TokenField::tokenAt(int position) const
{
    const QList<Run> found = runs(position, position + 1);
    if (found.isEmpty())
        return {};
    const Run& run = found.first();
    return run.isToken && run.objects ? run.objects->first() : Value();
}

QTextCursor TokenField::cursorOver(int start, int end) const
{
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

// Changing the content

void TokenField::insertRun(QTextCursor& cursor, Source source, bool isToken)
{
    if (source.text.isEmpty())
        return;
    QTextCharFormat format;
    format.setProperty(SourceProperty, int(m_sources.size()));
    if (isToken)
        format.setObjectType(TokenObject);
    source.text = withLineFeeds(source.text);
    m_sources.append(source);
    cursor.insertText(source.text, format);
}

void TokenField::insertObjects(QTextCursor& cursor, const Array& objects)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Source text;
    for (const Value& object : objects) {
        if (m_delegate->isToken(*this, object)) {
            insertRun(cursor, std::exchange(text, {}), false);
            insertRun(cursor, { { object }, QString(QChar::ObjectReplacementCharacter) }, true);
        } else {
            text.objects.append(object);
            text.text += m_delegate->displayString(*this, object);
        }
    }
    insertRun(cursor, text, false);
    cursor.endEditBlock();
}

void TokenField::setObjectValue(const Value& objects)
{
    const QScopedValueRollback setting(m_isSettingValue, true);
    const int caret = textCursor().position();
    setUndoRedoEnabled(false);
    QTextCursor cursor = cursorOver(0, document()->characterCount() - 1);
    cursor.removeSelectedText();
    cursor.setBlockCharFormat({});
    // A line that holds only tokens would otherwise have no room below its baseline.
    QTextBlockFormat lines;
    lines.setLineHeight(qCeil(QFontMetricsF(font()).height()), QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(lines);
    m_sources.clear();
    insertObjects(cursor, Array(objects.toList()));
    setUndoRedoEnabled(true);

    cursor.setPosition(hasFocus() ? std::min(caret, cursor.position()) : 0);
    setTextCursor(cursor);
    m_reportedValue = objectValue();
    m_hasTypedText = false;
    updateGeometry();
}

void TokenField::refreshTokens()
{
    for (const Run& run : runs()) {
        for (const Value& object : run.objects.value_or(QList<Value>())) {
            if (m_delegate->isToken(*this, object) != run.isToken)
                return setObjectValue(objectValue());
        }
    }
    // Only the looks can have changed, so the selection and the undo history stay.
    document()->markContentsDirty(0, document()->characterCount());
    updateGeometry();
}

void TokenField::replaceWithObjects(QTextCursor cursor, const Array& objects)
{
    insertObjects(cursor, objects);
    setTextCursor(cursor);
}

void TokenField::replaceToken(int position, const Value& object)
{
    if (!tokenAt(position).isNil())
        replaceWithObjects(cursorOver(position, position + 1), Array { object });
}

void TokenField::acceptTypedText()
{
    if (std::exchange(m_hasTypedText, false)) {
        QTextCursor group(document());
        group.beginEditBlock();
        // From the end, so that the positions of the earlier runs stay true.
        for (QList<Run> remaining = runs(); !remaining.isEmpty();) {
            const Run run = remaining.takeLast();
            if (run.objects)
                continue;
            const Array typed = objectsOf({ run });
            const Array accepted = m_delegate->shouldAddObjects(*this, typed.copy());
            if (QTextCursor cursor = cursorOver(run.start, run.end); accepted != typed)
                insertObjects(cursor, accepted);
        }
        group.endEditBlock();
    }
    if (const Array objects = objectValue(); objects != m_reportedValue && !m_delegate->isValidObject(*this, objects)) {
        Beep::play();
        setObjectValue(m_reportedValue);
    }
    Q_EMIT editingFinished();
}

void TokenField::contentChanged()
{
    if (m_isSettingValue)
        return;
    updateGeometry();
    const Array objects = objectValue();
    if (objects == m_reportedValue || !m_delegate->isValidObject(*this, objects))
        return;
    m_reportedValue = objects;
    textDidChange();
    m_delegate->textDidChange(*this);
    Q_EMIT edited();
}

void TokenField::textDidChange()
{
    Binding::commit(*this, BindingName::Value, objectValue());
}

bool TokenField::showBoundValue(const QString& name, const Value& value)
{
    if (name != BindingName::Value)
        return false;
    if (Array(value.toList()) != objectValue())
        setObjectValue(value);
    return true;
}

// Drawing

TokenLook TokenField::lookOf(const Value& object) const
{
    TokenLook look = m_delegate->look(*this, object);
    look.hasMenu = m_delegate->hasMenu(*this, object);
    return look;
}

QSizeF TokenField::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    // An object stands on the baseline. The token is drawn on below it, as far as the letters descend.
    const Source* source = sourceOf(format);
    return source ? QSizeF(lookOf(source->objects.first()).size(font()).width(), QFontMetricsF(font()).ascent())
                  : QSizeF();
}

void TokenField::drawObject(
    QPainter* painter, const QRectF& rect, QTextDocument*, int position, const QTextFormat& format)
{
    const Source* source = sourceOf(format);
    if (!source)
        return;
    const TokenLook look = lookOf(source->objects.first());
    const QRectF whole(rect.topLeft(), look.size(font()));
    if (position >= textCursor().selectionStart() && position < textCursor().selectionEnd())
        m_selectedTokens.append({ look, painter->transform().mapRect(whole) });
    else
        look.draw(*painter, whole, font(), palette(), TokenLook::State::Normal);
}

void TokenField::paintEvent(QPaintEvent* event)
{
    m_selectedTokens.clear();
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    for (const auto& [look, rect] : std::as_const(m_selectedTokens))
        look.draw(painter, rect, font(), palette(), TokenLook::State::Selected);
}

QRectF TokenField::tokenRect(int position) const
{
    const Value token = tokenAt(position);
    if (token.isNil())
        return {};
    const QRect before = cursorRect(cursorOver(position, position));
    const QRect after = cursorRect(cursorOver(position + 1, position + 1));
    const qreal width = lookOf(token).size(font()).width();
    const bool runsLeftward = after.top() == before.top() && after.left() < before.left();
    return { runsLeftward ? before.left() - width : before.left(), qreal(before.top()), width, qreal(before.height()) };
}

void TokenField::drawPanel()
{
    if (!m_isBordered)
        return;
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.state |= QStyle::State_Sunken;
    option.state.setFlag(QStyle::State_ReadOnly, isReadOnly());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
}

int TokenField::heightForLines(int count) const
{
    const int text = qCeil(QFontMetricsF(font()).height()) * count;
    if (!m_isBordered)
        return text + 2;
    // The height of the style's own text fields, so that the two line up in a form.
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int native = style()->sizeFromContents(QStyle::CT_LineEdit, &option, { 0, text + 2 }, this).height();
    return std::max(native, text + 2 * borderWidth);
}

void TokenField::updateMargins()
{
    const int side = m_isBordered ? borderWidth + textMargin : 0;
    const int top = (heightForLines(1) - qCeil(QFontMetricsF(font()).height())) / 2;
    setViewportMargins(side, top, side, m_isBordered ? borderWidth : 0);
    updateGeometry();
}

QSize TokenField::sizeHint() const
{
    const int width = m_isBordered ? 24 * fontMetrics().averageCharWidth() : qCeil(document()->idealWidth()) + 2;
    return { width, heightForLines(m_isMultiLine ? 4 : std::min(document()->blockCount(), maximumLineCount)) };
}

QSize TokenField::minimumSizeHint() const
{
    if (!m_isBordered)
        return sizeHint();
    return { 6 * fontMetrics().averageCharWidth(), m_isMultiLine ? heightForLines(2) : sizeHint().height() };
}

} // namespace kestrune
