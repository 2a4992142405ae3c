/*
 * Supplies the criteria rows for mail messages, mailboxes and accounts, each from a constant table
 * chosen by the item type's identifier. Comparisons made with the rows go through the conversion,
 * which spreads "Entire message" over two properties and passes the others to the base class
 * unchanged. Nothing is filtered here, and the single shared instance is constant.
 */
#include "Engine/PredicateEditorSupport/_KTMailItemsRowTemplateFactory.h"

namespace kestrune {
namespace {

using Factory = _KTMailItemsRowTemplateFactory;
using Row = Factory::ListedRow;

constexpr char MessageType[] = "com.vantrel.mail.message-object";
constexpr char MailboxType[] = "com.vantrel.mail.mailbox-object";
constexpr char AccountType[] = "com.vantrel.mail.account-object";

// The value of a flag row is the property's, not the wording's. Mail records whether a message was
// read, so "is marked as unread" carries false and "is not marked as unread" carries true, the
// reverse of the flags around them. Each state needs both its rows, because a row has no field in
// which to choose the value.
constexpr Row messageRows[] = {
    Row::rows("Entire message", "anyContent", Factory::longStringRowTemplatesWithName),
    Row::rows("From", "sender", Factory::stringRowTemplatesWithName),
    Row::rows("Subject", "subject", Factory::stringRowTemplatesWithName),
    Row::rows("Reply to", "replyTo", Factory::stringRowTemplatesWithName).withSeparator(),
    Row::rows("Date received", "dateReceived", Factory::pastDatesRowTemplatesWithName),
    Row::rows("Date sent", "dateSent", Factory::pastDatesRowTemplatesWithName).withSeparator(),
    Row::flag("Message is marked as", "flaggedStatus", "flagged", true),
    Row::flag("Message is marked as", "readStatus", "unread", false),
    Row::flag("Message is marked as", "junkMailStatus", "junk mail", true),
    Row::flag("Message is marked as", "deletedStatus", "deleted", true),
    Row::flag("Message is not marked as", "flaggedStatus", "flagged", false),
    Row::flag("Message is not marked as", "readStatus", "unread", true),
    Row::flag("Message is not marked as", "junkMailStatus", "junk mail", false),
    Row::flag("Message is not marked as", "deletedStatus", "deleted", false).withSeparator(),
    Row::flag("Message was", "wasRepliedTo", "replied to", true),
    Row::flag("Message was", "wasForwarded", "forwarded", true),
    Row::flag("Message was", "wasRedirected", "redirected", true),
    Row::flag("Message was not", "wasRepliedTo", "replied to", false),
    Row::flag("Message was not", "wasForwarded", "forwarded", false),
    Row::flag("Message was not", "wasRedirected", "redirected", false).withSeparator(),
    Row::rows("Message size", "messageSize", Factory::fileSizeRowTemplatesWithName),
};

// The unread count may be 0, so that mailboxes with nothing unread can be asked for.
constexpr Row mailboxRows[] = {
    Row::rows("Name", "name", Factory::stringRowTemplatesWithName),
    Row::rows("Unread count", "unreadCount", Factory::nonNegativeIntegerRowTemplatesWithName),
};

// `enabled` is one row that offers both values, unlike the paired flag rows of the messages.
constexpr Row accountRows[] = {
    Row::rows("Name", "name", Factory::stringRowTemplatesWithName),
    Row::rows("Enabled", "enabled", Factory::boolRowTemplatesWithName),
    Row::rows("User name", "userName", Factory::stringRowTemplatesWithName),
    Row::rows("Server name", "serverName", Factory::stringRowTemplatesWithName),
    Row::rows("Account type", "accountType", Factory::mailAccountTypeRowTemplatesWithName),
};

/// What "Entire message" looks in: the raw source, and the text of the content.
constexpr const char* contentKeyPaths[] = { "source", "content.get" };

} // namespace

const _KTMailItemsRowTemplateFactory& _KTMailItemsRowTemplateFactory::sharedInstance()
{
    // It is built on first use, and the language guarantees that this happens once even when
    // several threads ask together.
    static const _KTMailItemsRowTemplateFactory factory;
    return factory;
}

RowTemplates _KTMailItemsRowTemplateFactory::rowTemplatesForMailMessages() const
{
    return rowTemplatesForListedRows(messageRows);
}

RowTemplates _KTMailItemsRowTemplateFactory::rowTemplatesForMailMailboxes() const
{
    return rowTemplatesForListedRows(mailboxRows);
}

RowTemplates _KTMailItemsRowTemplateFactory::rowTemplatesForMailAccounts() const
{
    return rowTemplatesForListedRows(accountRows);
}

RowTemplates _KTMailItemsRowTemplateFactory::rowTemplatesForItemType(const QString& itemType) const
{
    // The comparison is exact, and a type that is none of the three gets an empty list.
    if (itemType == MessageType)
        return rowTemplatesForMailMessages();
    if (itemType == MailboxType)
        return rowTemplatesForMailMailboxes();
    if (itemType == AccountType)
        return rowTemplatesForMailAccounts();
    return {};
}

std::optional<Predicate> _KTMailItemsRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(
    const Comparison& comparison, const QString& itemType) const
{
    // A match in either property is enough. Headers appear in the raw source, while a body sent in
    // an encoded form can be matched by its words only in the content's text. The item type is
    // tested too, so `anyContent` gets this meaning for messages alone.
    if (itemType == MessageType && comparison.keyPath() == u"anyContent")
        return Predicate::anyOf(comparisonOnEachKeyPath(comparison, contentKeyPaths));
    return _KTRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(comparison, itemType);
}

RowTemplates _KTMailItemsRowTemplateFactory::mailAccountTypeRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    // The type is picked from a fixed list, as each name stands for an enumerator's code and free
    // text could name one that does not exist. A further account type needs its own item here.
    return { constantsRowTemplateWithName(name, keyPath,
        { enumeratorItem("Skyvel", "etit"), enumeratorItem("IMAP", "etim"), enumeratorItem("POP", "etpo"),
            enumeratorItem("SMTP", "etsm") }) };
}

} // namespace kestrune
