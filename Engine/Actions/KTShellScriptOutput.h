#pragma once

#include "Platform/Objects/Object.h"
#include "Platform/Objects/Value.h"

#include <mutex>

namespace kestrune {

/// What a shell action printed, kept as the bytes that it is until some action needs it as text.
///
/// The next shell action is given the bytes as they are, as a pipe would give them. An action that needs text, and
/// everyone who asks the shell action for its `output`, gets the items: the bytes decoded once, by
/// `FileNames::text`, so that what is not UTF-8 and NUL bytes survive as characters of their own, and split at the
/// separator. Never changes once made; safe on any thread.
class KTShellScriptOutput : public Object {
public:
    struct Splitting {
        /// Where the text is split into items. With none it is one item.
        std::optional<QString> separator;
        /// Whether a program that prints nothing gives no item, rather than one empty item.
        bool nothingIsNoItem = false;
    };

    KTShellScriptOutput(QByteArray bytes, Splitting splitting);

    const QByteArray& bytes() const { return m_bytes; }
    const Splitting& splitting() const { return m_splitting; }
    /// The texts, made on first use and then kept.
    Array items() const;

    /// The bytes themselves, for a program whose input items are ended by `separator`, as a pipe would pass them;
    /// nothing when the items are split at another separator and must be joined again. Made into items and joined,
    /// they would differ only in the separator that ends the last item, which is added where it is missing.
    std::optional<QByteArray> bytesForItemsEndedBy(const QString& separator) const;

    QString description() const override;
    /// The bytes with their splitting, so that a run in the runner process hands back what was printed as it is.
    Value archivedState() const override;
    static Value fromArchivedState(const Value& state);
    bool isEqual(const Object& other) const override;
    /// Whether there are no items, told without making them.
    bool isEmpty() const override { return m_bytes.isEmpty() && m_splitting.nothingIsNoItem; }

private:
    const QByteArray m_bytes;
    const Splitting m_splitting;
    mutable std::once_flag m_decoding;
    mutable std::optional<Array> m_items;
};

} // namespace kestrune
