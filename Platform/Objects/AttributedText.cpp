/*
 * Builds text as a list of runs and turns it into an archive and back. Constructor, joining and
 * decoding all go through `append` and `appendAttachment`, which keep the runs free of empty text
 * and of equal neighbours.
 */
#include "Platform/Objects/AttributedText.h"

#include "Platform/Objects/Archive.h"

namespace kestrune {

AttributedText::AttributedText(const QString& text, const Dictionary& attributes)
{
    append(text, attributes);
}

QString AttributedText::string() const
{
    QString string;
    for (const Run& run : m_runs)
        string += run.text;
    return string;
}

qsizetype AttributedText::length() const
{
    qsizetype length = 0;
    for (const Run& run : m_runs)
        length += run.text.size();
    return length;
}

void AttributedText::append(const QString& text, const Dictionary& attributes)
{
    if (text.isEmpty())
        return;
    // Text with equal attributes joins the last run: "ab" and then "cd" give one run "abcd". An
    // attachment's run has no attributes either, so it must be ruled out by itself. A new run gets
    // a deep copy, which later changes to the caller's dictionary do not reach.
    if (!m_runs.isEmpty() && !m_runs.last().attachment && m_runs.last().attributes == attributes)
        m_runs.last().text += text;
    else
        m_runs.append({ text, attributes.deepCopy(), nullptr });
}

void AttributedText::append(const AttributedText& other)
{
    // A copy, because the other text may be this one.
    for (const QList<Run> runs = other.m_runs; const Run& run : runs) {
        if (run.attachment)
            appendAttachment(run.attachment);
        else
            append(run.text, run.attributes);
    }
}

void AttributedText::appendAttachment(std::shared_ptr<const TextAttachment> attachment)
{
    m_runs.append({ attachmentCharacter, {}, std::move(attachment) });
}

bool AttributedText::operator==(const AttributedText& other) const
{
    return std::ranges::equal(m_runs, other.m_runs, [](const Run& a, const Run& b) {
        // Attachments are equal by what they represent, because decoding makes new TextAttachment
        // objects. If only one run has an attachment, the pointers below differ.
        if (a.attachment && b.attachment)
            return a.attachment->representedObject == b.attachment->representedObject;
        return a.text == b.text && a.attributes == b.attributes && a.attachment == b.attachment;
    });
}

Value AttributedText::archivedState() const
{
    Array runs;
    for (const Run& run : m_runs) {
        if (run.attachment)
            runs.append(Dictionary { { "attachment", run.attachment->representedObject } });
        else
            runs.append(Dictionary { { "text", run.text }, { "attributes", run.attributes } });
    }
    return runs;
}

Value AttributedText::fromArchivedState(const Value& state)
{
    if (!state.isArray())
        return {};
    AttributedText text;
    for (const Value& run : state.toArray()) {
        // Input runs that are empty or could be joined are put in order by `append`.
        if (run["text"].isString())
            text.append(run["text"].toString(), run["attributes"].toDictionary());
        else
            text.appendAttachment(std::make_shared<TextAttachment>(TextAttachment { run["attachment"] }));
    }
    return text;
}

KT_REGISTER_ARCHIVED_TYPE(AttributedText)

} // namespace kestrune
