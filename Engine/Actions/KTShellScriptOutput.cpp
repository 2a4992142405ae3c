/*
 * Keeps what a program printed as raw bytes together with the rule for splitting them, and decodes
 * them into items only when these are first asked for. Bytes and rule do not change after
 * construction, so archiving and comparing use them alone and the decoded items are just a cache.
 */
#include "Engine/Actions/KTShellScriptOutput.h"

#include "Platform/Objects/Archive.h"
#include "Platform/System/FileNames.h"

namespace kestrune {

KTShellScriptOutput::KTShellScriptOutput(QByteArray bytes, Splitting splitting)
    : m_bytes(std::move(bytes))
    , m_splitting(std::move(splitting))
{
}

Array KTShellScriptOutput::items() const
{
    // Threads that ask at the same time wait for a single decoding, and m_items is not written
    // again after it.
    std::call_once(m_decoding, [this] {
        if (m_bytes.isEmpty() && m_splitting.nothingIsNoItem) {
            m_items = Array();
            return;
        }
        const QString text = FileNames::text(m_bytes);
        const QString separator = m_splitting.separator.value_or(QString());
        QStringList items = separator.isEmpty() ? QStringList(text) : text.split(separator);
        // The separator ends items rather than parting them: "a\nb\n" splits into "a", "b" and "",
        // and the last is dropped. Only one goes, so "a\n\n" keeps an empty second item. Empty
        // output splits into a single empty item, which stays.
        if (items.size() > 1 && items.last().isEmpty())
            items.removeLast();
        m_items = Array(items);
    });
    return *m_items;
}

std::optional<QByteArray> KTShellScriptOutput::bytesForItemsEndedBy(const QString& separator) const
{
    // Split and joined at the same separator, or not split at all, the items are these bytes, as a pipe passes them.
    if (m_splitting.separator && *m_splitting.separator != separator)
        return std::nullopt;
    return m_bytes;
}

QString KTShellScriptOutput::description() const
{
    return Value(items()).description();
}

Value KTShellScriptOutput::archivedState() const
{
    return Dictionary { { "bytes", m_bytes },
        { "separator", m_splitting.separator ? Value(*m_splitting.separator) : Value() },
        { "nothingIsNoItem", m_splitting.nothingIsNoItem } };
}

Value KTShellScriptOutput::fromArchivedState(const Value& state)
{
    const Value bytes = state["bytes"];
    const Value separator = state["separator"];
    const Value nothingIsNoItem = state["nothingIsNoItem"];
    // A field of the wrong kind gives an empty value instead of a half-filled object; only the
    // separator may be nil, for output that is not split.
    if (!bytes.isData() || !(separator.isNil() || separator.isString()) || !nothingIsNoItem.isBool())
        return {};
    return std::make_shared<KTShellScriptOutput>(
        bytes.toData(), Splitting { separator.asString(), nothingIsNoItem.toBool() });
}

KT_REGISTER_ARCHIVED_TYPE(KTShellScriptOutput)

bool KTShellScriptOutput::isEqual(const Object& other) const
{
    // Compares bytes, not items: "a" and "a\n" differ although both split at line feeds into the
    // one item "a".
    const auto* printed = dynamic_cast<const KTShellScriptOutput*>(&other);
    return printed && printed->m_bytes == m_bytes && printed->m_splitting.separator == m_splitting.separator
        && printed->m_splitting.nothingIsNoItem == m_splitting.nothingIsNoItem;
}

} // namespace kestrune
