#pragma once

#include "Bundles/Applications/Support/StoreKind.h"
#include "Platform/Scripting/Bridge/ScriptableObject.h"

#include <QHash>

namespace kestrune {

/// One class of the objects of a store application, as a table: how each property is read from the item behind an
/// object, and how each class of elements is listed. The application's module makes one for each class in its
/// dictionary, at namespace scope, and answers every request with objects that `object` makes.
///
/// `Item` is the module's own record of a track, a photo, a message: cheap to make, since listing makes one for each.
/// What is dear to read, such as a file's tags, it reads only when a property asks for it, through `Lazy` and
/// `FileCache`. The objects are made and read on any thread, several at once, so an item must be safe to read so.
///
/// An object's specifier is its class and its id, with the application as container; the application class itself,
/// `ClassCode::Application`, has the null specifier and needs no id. The id is also the property "id", unless the table
/// reads that itself. Everything here only reads: no property can be set. A class may carry out commands, which are
/// the module's own to define.
///
/// A store application is a folder of Bundles/Applications with:
/// - a CMakeLists.txt that calls `kestrune_add_store_application(<Name> SOURCES … LIBRARIES …)`, which builds
///   "<Name>.app" into the system's Applications folder, where scripts find it by name;
/// - an Info.plist naming the module ("CFBundleExecutable" <Name>) and its principal class ("NSPrincipalClass"), a
///   `ScriptableApplication` whose `rootObject` is an object of the class with `ClassCode::Application`;
/// - Resources/Scripting.plist, the `ScriptingDictionary`, which names each class, property and enumerator with the
///   codes used here, and gives each class that is a kind of another its "Inherits";
/// - Library/Kestrune/<Name>.definition, which the application registry finds inside the installed application.
/// Support/StoreFolder lists a folder's files by their names; Tests/StoreApplications/Fixtures/Notebook is the
/// smallest whole example.
template <class Item> class StoreClass : public StoreKind {
public:
    using ItemPointer = std::shared_ptr<const Item>;

    /// Nothing when the item lacks the property, the missing value when it has it unset. It throws a `ScriptFailure`
    /// when it cannot be read now, as when the file has gone.
    struct Property {
        FourCharCode code;
        std::function<std::optional<Descriptor>(const Item&)> read;
    };

    /// One list of elements, in order. `kind` is the most general class of what `list` makes: a request for one of its
    /// descendants keeps those of that class, and one for the kind or an ancestor of it takes them all.
    struct Elements {
        const StoreKind* kind;
        std::function<ScriptableObject::List(const Item&)> list;
        /// Optional, for a long list: the element with the id without listing the others, or null.
        std::function<ScriptableObject::Pointer(const Item&, const Descriptor& id)> withID;
        /// Optional: the element with the name, or null. It may find one that `list` leaves out, as an application
        /// finds an account's mailbox by name where "every mailbox" lists only its own.
        std::function<ScriptableObject::Pointer(const Item&, const QString& name)> withName;
    };

    /// A command that the objects of the class carry out, as an event of that class and id; it answers the reply.
    struct Command {
        FourCharCode eventClass;
        FourCharCode eventID;
        std::function<Descriptor(const Item&, const Descriptor& event)> perform;
    };

    struct Definition {
        FourCharCode code;
        const StoreKind* parent = nullptr;
        std::function<Descriptor(const Item&)> id;
        QList<Property> properties;
        QList<Elements> elements;
        QList<Command> commands;
    };

    explicit StoreClass(Definition definition)
        : StoreKind(definition.code, definition.parent)
        , m_definition(std::move(definition))
    {
        for (qsizetype index = 0; index < m_definition.properties.size(); ++index)
            m_propertyIndex.insert(m_definition.properties[index].code, index);
    }

    ScriptableObject::Pointer object(ItemPointer item) const
    {
        return std::make_shared<Object>(*this, std::move(item));
    }

    ScriptableObject::List objects(const QList<ItemPointer>& items) const
    {
        ScriptableObject::List objects;
        objects.reserve(items.size());
        for (const ItemPointer& item : items)
            objects.append(object(item));
        return objects;
    }

private:
    class Object final : public ScriptableObject {
    public:
        Object(const StoreClass& storeClass, ItemPointer item) : m_class(storeClass), m_item(std::move(item)) { }

        FourCharCode classCode() const override { return m_class.code(); }

        Descriptor specifier() const override
        {
            if (m_class.code() == ClassCode::Application)
                return {};
            return Descriptor::specifier(m_class.code(), KeyForm::ID, m_class.m_definition.id(*m_item));
        }

        std::optional<Descriptor> property(FourCharCode code) const override { return m_class.read(*m_item, code); }

        std::optional<List> elements(FourCharCode classCode) const override
        {
            return m_class.elementsOf(*m_item, classCode);
        }

        Pointer elementWithID(FourCharCode classCode, const Descriptor& id) const override
        {
            const auto found = m_class.elementWithID(*m_item, classCode, id);
            return found ? *found : ScriptableObject::elementWithID(classCode, id);
        }

        Pointer elementNamed(FourCharCode classCode, const QString& name) const override
        {
            const Pointer found = m_class.elementNamed(*m_item, classCode, name);
            return found ? found : ScriptableObject::elementNamed(classCode, name);
        }

        std::optional<Descriptor> perform(const Descriptor& event) override { return m_class.perform(*m_item, event); }

    private:
        const StoreClass& m_class;
        const ItemPointer m_item;
    };

    std::optional<Descriptor> read(const Item& item, FourCharCode code) const
    {
        if (const auto index = m_propertyIndex.find(code); index != m_propertyIndex.end())
            return m_definition.properties[*index].read(item);
        if (code == PropertyCode::ID && m_definition.id)
            return m_definition.id(item);
        return std::nullopt;
    }

    /// Whether an element that the list of that kind made is of the class.
    static bool isOfClass(const StoreKind& listed, const ScriptableObject& element, FourCharCode classCode)
    {
        const StoreKind* kind = listed.find(element.classCode());
        return kind && kind->isKindOf(classCode);
    }

    std::optional<ScriptableObject::List> elementsOf(const Item& item, FourCharCode classCode) const
    {
        std::optional<ScriptableObject::List> found;
        for (const Elements& elements : m_definition.elements) {
            const bool isAll = elements.kind->isKindOf(classCode);
            if (!isAll && !elements.kind->find(classCode))
                continue;
            ScriptableObject::List listed = elements.list(item);
            if (!isAll)
                listed.removeIf([&](const auto& element) { return !isOfClass(*elements.kind, *element, classCode); });
            found = found.value_or(ScriptableObject::List()) + listed;
        }
        return found;
    }

    /// Nothing when a list that may hold the element can only be searched.
    std::optional<ScriptableObject::Pointer> elementWithID(
        const Item& item, FourCharCode classCode, const Descriptor& id) const
    {
        bool mustSearch = false;
        for (const Elements& elements : m_definition.elements) {
            if (!elements.kind->isKindOf(classCode) && !elements.kind->find(classCode))
                continue;
            if (!elements.withID) {
                mustSearch = true;
                continue;
            }
            if (auto element = elements.withID(item, id); element && isOfClass(*elements.kind, *element, classCode))
                return element;
        }
        return mustSearch ? std::nullopt : std::optional(ScriptableObject::Pointer());
    }

    ScriptableObject::Pointer elementNamed(const Item& item, FourCharCode classCode, const QString& name) const
    {
        for (const Elements& elements : m_definition.elements) {
            if (!elements.withName || (!elements.kind->isKindOf(classCode) && !elements.kind->find(classCode)))
                continue;
            if (auto element = elements.withName(item, name); element && isOfClass(*elements.kind, *element, classCode))
                return element;
        }
        return nullptr;
    }

    std::optional<Descriptor> perform(const Item& item, const Descriptor& event) const
    {
        const auto codeOf = [&](FourCharCode keyword) {
            return event.descriptorForKeyword(keyword).value_or(Descriptor()).codeValue();
        };
        for (const Command& command : m_definition.commands) {
            if (command.eventClass == codeOf(Keyword::EventClass) && command.eventID == codeOf(Keyword::EventID))
                return command.perform(item, event);
        }
        return std::nullopt;
    }

    const Definition m_definition;
    QHash<FourCharCode, qsizetype> m_propertyIndex;
};

} // namespace kestrune
