#include "Bundles/Actions/Support/ItemsFilterAction.h"
#include "Engine/PredicateEditorSupport/_KTMailItemsRowTemplateFactory.h"

namespace kestrune {

/// Keeps the messages, mailboxes or accounts of the mail application that meet its criteria.
class FilterMailItemsAction : public ItemsFilterAction {
public:
    FilterMailItemsAction()
        : ItemsFilterAction("Mail", _KTMailItemsRowTemplateFactory::sharedInstance(), "MailItemsPredicateEditor",
            { { "com.vantrel.mail.message-object", "Filter Mail Messages" },
                { "com.vantrel.mail.mailbox-object", "Filter Mailboxes" },
                { "com.vantrel.mail.account-object", "Filter Mail Accounts" } })
    {
    }
};
KT_REGISTER_ACTION(FilterMailItemsAction, _KTPredicateEditorAction)

} // namespace kestrune
