#include "Bundles/Applications/Support/Lazy.h"
#include "Bundles/Applications/Support/StoreClass.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Stores/MailStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/ClassRegistry.h"

// The user's mail, as the mail store reads it from their Maildirs: accounts, their mailboxes and the mailboxes on this
// computer, and the messages in each. A message's id is its mailbox's and its own, "Work/.Sent/1400000000.M1.host", so
// that it can be found again without a search.

namespace kestrune {
namespace {

MailStore& store()
{
    static MailStore* const opened = [] {
        const auto module = StoreModule::open(MailStore::moduleName);
        return module ? module->store<MailStore>() : nullptr;
    }();
    if (!opened)
        throw ScriptFailure { ScriptErrorNumber::ApplicationNotFound, "The mail store can't be loaded." };
    return *opened;
}

struct Root { };

struct Account {
    MailAccount account;
};

struct Box {
    Mailbox mailbox;
};

struct Message {
    MailMessage message;
    Lazy<std::shared_ptr<const MailHeaders>> headers;
};

Descriptor textOrMissing(const QString& text)
{
    return text.isEmpty() ? Descriptor::missingValue() : Descriptor::text(text);
}

Descriptor dateOrMissing(const QDateTime& date)
{
    return date.isValid() ? Descriptor::date(date) : Descriptor::missingValue();
}

Descriptor textList(const QStringList& texts)
{
    Descriptor list = Descriptor::list();
    for (const QString& text : texts)
        list.append(Descriptor::text(text));
    return list;
}

// Accounts

StoreClass<Account>::Definition accountDefinition(FourCharCode code, const StoreKind* parent);

const StoreClass<Account> accountClass(accountDefinition("mact", nullptr));
const StoreClass<Account> imapAccountClass(accountDefinition("iact", &accountClass));
const StoreClass<Account> skyvelAccountClass(accountDefinition("itac", &imapAccountClass));
const StoreClass<Account> popAccountClass(accountDefinition("pact", &accountClass));

ScriptableObject::Pointer accountObject(const MailAccount& account)
{
    const auto item = std::make_shared<const Account>(account);
    switch (account.kind) {
    case MailAccount::Kind::Pop:
        return popAccountClass.object(item);
    case MailAccount::Kind::Skyvel:
        return skyvelAccountClass.object(item);
    case MailAccount::Kind::Imap:
        break;
    }
    return imapAccountClass.object(item);
}

ScriptableObject::Pointer accountWithIdentifier(const QString& identifier)
{
    const auto account = identifier.isEmpty() ? std::nullopt : store().account(identifier);
    return account ? accountObject(*account) : nullptr;
}

Descriptor accountSpecifier(const QString& identifier)
{
    const auto account = accountWithIdentifier(identifier);
    return account ? account->specifier() : Descriptor::missingValue();
}

Descriptor accountType(const Account& item)
{
    static const QHash<MailAccount::Kind, FourCharCode> codes {
        { MailAccount::Kind::Imap, "etim" },
        { MailAccount::Kind::Pop, "etpo" },
        { MailAccount::Kind::Skyvel, "etit" },
    };
    return Descriptor::enumerator(codes.value(item.account.kind));
}

// Mailboxes

extern const StoreClass<Box> mailboxClass;

ScriptableObject::Pointer mailboxObject(const Mailbox& mailbox)
{
    return mailboxClass.object(std::make_shared<const Box>(mailbox));
}

ScriptableObject::List mailboxObjects(const QList<Mailbox>& mailboxes)
{
    ScriptableObject::List objects;
    for (const Mailbox& mailbox : mailboxes)
        objects.append(mailboxObject(mailbox));
    return objects;
}

ScriptableObject::Pointer mailboxWithIdentifier(const QString& identifier, const QString* account = nullptr)
{
    const auto mailbox = store().mailbox(identifier);
    return mailbox && (!account || mailbox->accountIdentifier == *account) ? mailboxObject(*mailbox) : nullptr;
}

/// Those just inside it: "Lists/Rust" is in "Lists".
QList<Mailbox> mailboxesIn(const Mailbox& parent)
{
    QList<Mailbox> children = store().mailboxes(parent.accountIdentifier);
    children.removeIf([&](const Mailbox& child) {
        return !child.name.startsWith(parent.name + u'/') || child.name.indexOf(u'/', parent.name.size() + 1) >= 0;
    });
    return children;
}

Descriptor containerOf(const Box& item)
{
    const QString& name = item.mailbox.name;
    const qsizetype slash = name.lastIndexOf(u'/');
    if (slash < 0)
        return Descriptor::missingValue();
    for (const Mailbox& mailbox : store().mailboxes(item.mailbox.accountIdentifier)) {
        if (mailbox.name == QStringView(name).left(slash))
            return mailboxObject(mailbox)->specifier();
    }
    return Descriptor::missingValue();
}

// Messages

extern const StoreClass<Message> messageClass;

QString messageIdentifier(const MailMessage& message)
{
    return message.mailboxIdentifier + u'/' + message.identifier;
}

ScriptableObject::List messageObjects(const QString& mailboxIdentifier)
{
    ScriptableObject::List objects;
    for (const MailMessage& message : store().messages(mailboxIdentifier))
        objects.append(messageClass.object(std::make_shared<const Message>(message)));
    return objects;
}

/// Only one of that mailbox, when one is given.
ScriptableObject::Pointer messageWithIdentifier(const Descriptor& id, const QString* mailbox = nullptr)
{
    const QString text = id.stringValue().value_or(QString());
    const qsizetype slash = text.lastIndexOf(u'/');
    const QString mailboxIdentifier = text.left(slash);
    if (slash < 0 || (mailbox && mailboxIdentifier != *mailbox))
        return nullptr;
    const auto message = store().message(mailboxIdentifier, text.mid(slash + 1));
    return message ? messageClass.object(std::make_shared<const Message>(*message)) : nullptr;
}

const MailHeaders& headersOf(const Message& item)
{
    const auto& headers = item.headers.get([&] { return store().headers(item.message); });
    if (!headers)
        throw ScriptFailure { ScriptErrorNumber::NoSuchObject,
            "The message " + item.message.identifier + " can't be read." };
    return *headers;
}

template <class Read> StoreClass<Message>::Property header(FourCharCode code, Read read)
{
    return { code, [read](const Message& item) { return std::optional(read(headersOf(item))); } };
}

StoreClass<Message>::Property flag(FourCharCode code, char letter)
{
    return { code,
        [letter](const Message& item) { return std::optional(Descriptor::boolean(item.message.hasFlag(letter))); } };
}

template <class Read> std::optional<Descriptor> readOrFail(const Message& item, Read read)
{
    const auto value = read(store(), item.message);
    if (!value)
        throw ScriptFailure { ScriptErrorNumber::NoSuchObject,
            "The message " + item.message.identifier + " can't be read." };
    return Descriptor::text(*value);
}

const StoreClass<Message> messageClass({
    .code = "mssg",
    .id = [](const Message& item) { return Descriptor::text(messageIdentifier(item.message)); },
    .properties = {
        header("subj", [](const MailHeaders& headers) { return Descriptor::text(headers.subject); }),
        header("sndr", [](const MailHeaders& headers) { return textOrMissing(headers.sender); }),
        header("rpto", [](const MailHeaders& headers) { return textOrMissing(headers.replyTo); }),
        header("trcp", [](const MailHeaders& headers) { return textList(headers.toRecipients); }),
        header("crcp", [](const MailHeaders& headers) { return textList(headers.ccRecipients); }),
        header("drcv", [](const MailHeaders& headers) { return dateOrMissing(headers.dateSent); }),
        header("allh", [](const MailHeaders& headers) { return Descriptor::text(headers.allHeaders); }),
        header("isjk", [](const MailHeaders& headers) { return Descriptor::boolean(headers.isJunk); }),
        { "rdrc", [](const Message& item) { return std::optional(dateOrMissing(item.message.dateReceived)); } },
        { "msze", [](const Message& item) { return std::optional(Descriptor::integer(item.message.size)); } },
        // A message in "new" has not been seen, whatever its name says.
        { "isrd",
            [](const Message& item) {
                return std::optional(Descriptor::boolean(!item.message.isNew && item.message.hasFlag('S')));
            } },
        flag("isfl", 'F'),
        flag("isdl", 'T'),
        flag("isrp", 'R'),
        // Maildirs have one flag for a message that was passed on, by forwarding or by redirecting it.
        flag("isfw", 'P'),
        flag("isrr", 'P'),
        { "mbxp",
            [](const Message& item) {
                const auto mailbox = mailboxWithIdentifier(item.message.mailboxIdentifier);
                return std::optional(mailbox ? mailbox->specifier() : Descriptor::missingValue());
            } },
        { "ctnt",
            [](const Message& item) {
                return readOrFail(item, [](MailStore& mail, const MailMessage& message) { return mail.content(message); });
            } },
        { "raso",
            [](const Message& item) {
                return readOrFail(item, [](MailStore& mail, const MailMessage& message) {
                    const auto source = mail.source(message);
                    return source ? std::optional(QString::fromUtf8(*source)) : std::nullopt;
                });
            } },
    },
});

const StoreClass<Box> mailboxClass({
    .code = "mbxp",
    .id = [](const Box& item) { return Descriptor::text(item.mailbox.identifier); },
    .properties = {
        { PropertyCode::Name, [](const Box& item) { return std::optional(Descriptor::text(item.mailbox.name)); } },
        { "mact", [](const Box& item) { return std::optional(accountSpecifier(item.mailbox.accountIdentifier)); } },
        { "mbxc", [](const Box& item) { return std::optional(containerOf(item)); } },
        { "mbuc",
            [](const Box& item) {
                const QList<MailMessage> messages = store().messages(item.mailbox.identifier);
                return std::optional(Descriptor::integer(std::ranges::count_if(
                    messages, [](const MailMessage& message) { return message.isNew || !message.hasFlag('S'); })));
            } },
    },
    .elements = {
        { &messageClass, [](const Box& item) { return messageObjects(item.mailbox.identifier); },
            [](const Box& item, const Descriptor& id) { return messageWithIdentifier(id, &item.mailbox.identifier); } },
        { &mailboxClass, [](const Box& item) { return mailboxObjects(mailboxesIn(item.mailbox)); } },
    },
});

StoreClass<Account>::Definition accountDefinition(FourCharCode code, const StoreKind* parent)
{
    return {
        .code = code,
        .parent = parent,
        .id = [](const Account& item) { return Descriptor::text(item.account.identifier); },
        .properties = {
            { PropertyCode::Name, [](const Account& item) { return std::optional(Descriptor::text(item.account.name)); } },
            { "atyp", [](const Account& item) { return std::optional(accountType(item)); } },
            { "isac", [](const Account& item) { return std::optional(Descriptor::boolean(item.account.isEnabled)); } },
            { "unme", [](const Account& item) { return std::optional(textOrMissing(item.account.userName)); } },
            { "host", [](const Account& item) { return std::optional(textOrMissing(item.account.serverName)); } },
            { "flln", [](const Account& item) { return std::optional(textOrMissing(item.account.fullName)); } },
            { "emad", [](const Account& item) { return std::optional(textList(item.account.emailAddresses)); } },
        },
        .elements = {
            { &mailboxClass, [](const Account& item) { return mailboxObjects(store().mailboxes(item.account.identifier)); },
                [](const Account& item, const Descriptor& id) {
                    return mailboxWithIdentifier(id.stringValue().value_or(QString()), &item.account.identifier);
                } },
        },
    };
}

/// The application's own mailbox of that name, else the first account's. So "mailbox "Sent"" finds the user's
/// mailbox wherever it is kept, as the finding of items asks.
ScriptableObject::Pointer mailboxNamed(const QString& name)
{
    const auto find = [&](const QString& account, Qt::CaseSensitivity sensitivity) -> ScriptableObject::Pointer {
        for (const Mailbox& mailbox : store().mailboxes(account)) {
            if (mailbox.name.compare(name, sensitivity) == 0)
                return mailboxObject(mailbox);
        }
        return nullptr;
    };
    QStringList accounts { QString() };
    for (const MailAccount& account : store().accounts())
        accounts.append(account.identifier);
    for (const Qt::CaseSensitivity sensitivity : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        for (const QString& account : accounts) {
            if (auto found = find(account, sensitivity))
                return found;
        }
    }
    return nullptr;
}

const StoreClass<Root> applicationClass({
    .code = ClassCode::Application,
    .elements = {
        { &accountClass,
            [](const Root&) {
                ScriptableObject::List accounts;
                for (const MailAccount& account : store().accounts())
                    accounts.append(accountObject(account));
                return accounts;
            },
            [](const Root&, const Descriptor& id) { return accountWithIdentifier(id.stringValue().value_or(QString())); } },
        { &mailboxClass, [](const Root&) { return mailboxObjects(store().mailboxes({})); },
            [](const Root&, const Descriptor& id) { return mailboxWithIdentifier(id.stringValue().value_or(QString())); },
            [](const Root&, const QString& name) { return mailboxNamed(name); } },
        { &messageClass,
            [](const Root&) {
                ScriptableObject::List messages;
                for (const Mailbox& mailbox : store().mailboxes({}))
                    messages += messageObjects(mailbox.identifier);
                for (const MailAccount& account : store().accounts()) {
                    for (const Mailbox& mailbox : store().mailboxes(account.identifier))
                        messages += messageObjects(mailbox.identifier);
                }
                return messages;
            },
            [](const Root&, const Descriptor& id) { return messageWithIdentifier(id); } },
    },
});

} // namespace

class MailApplication : public ScriptableApplication {
public:
    ScriptableObject::Pointer rootObject() override { return applicationClass.object(std::make_shared<const Root>()); }
};
KT_REGISTER_CLASS(MailApplication, ScriptableApplication)

} // namespace kestrune
