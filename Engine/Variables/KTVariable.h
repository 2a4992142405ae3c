#pragma once

#include "Engine/Variables/KTVariableIdentifiers.h"
#include "Platform/Objects/Value.h"

#include <mutex>

namespace kestrune {

class Image;
class KTVariable;
struct KTDescriptionViewItem;
struct KTVariableTableEntry;

using KTVariableList = QList<std::shared_ptr<KTVariable>>;

/// Posted after a variable's name or value has changed, on the thread that changed it. The object is the variable.
inline constexpr char KTVariableChangedNotification[] = "KTVariableChangedNotification";

inline constexpr char KTVariablePropertyListNameKey[] = "name";
inline constexpr char KTVariablePropertyListValueKey[] = "value";
inline constexpr char KTVariablePropertyListUUIDKey[] = "UUID";
inline constexpr char KTVariablePropertyListIdentifierKey[] = "identifier";
inline constexpr char KTVariablePropertyListTypeKey[] = "type";

/// One line of the menu of a variable's token.
struct KTVariableMenuItem {
    enum class Role { CachedText, Separator, EditVariable };

    Role role;
    QString title;

    bool operator==(const KTVariableMenuItem&) const = default;
};

/// A named value of a workflow or of the registry. Texts and parameters refer to it by its token, "$(" + UUID + ")".
///
/// The identifier says what the raw value means (a text, a path, a script, a date pattern) or which built-in variable
/// this is. Evaluating gives what the variable stands for now. Made with `std::make_shared`; edited on the main thread;
/// safe to read, to set and to evaluate on any.
///
/// The keys "name", "value", "identifier", "type" and "icon" can be observed and written; "UUID",
/// "isEditable", "isLeaf", "userDescription" and "storedEvaluatedValue" can be read.
class KTVariable : public Object {
public:
    /// A "New Variable" of no kind. Each constructor gives a fresh UUID.
    KTVariable();
    KTVariable(const QString& name, const QString& identifier, const Value& value);
    /// Named as the registry's table names the identifier. The value is empty.
    explicit KTVariable(const QString& identifier);

    /// The opposite of `propertyList`. Never null. Whoever holds the variables connects their children afterwards.
    static std::shared_ptr<KTVariable> fromPropertyList(const Dictionary& propertyList);
    /// A variable with a UUID of its own and an empty cache. With `newChildren` the embedded variables are copied too,
    /// at every depth, and the value gets their new tokens; without, the two variables share them.
    std::shared_ptr<KTVariable> copy(bool newChildren = true) const;

    // Properties. Nil, or no string, sets a property to what a new variable has.

    QString name() const;
    void setName(const std::optional<QString>& name);
    /// The type identifier of the value.
    QString type() const;
    void setType(const QString& type);
    QString identifier() const;
    void setIdentifier(const QString& identifier);
    /// The empty string is ignored.
    QString UUID() const;
    void setUUID(const QString& uuid);
    /// A string, or a list of pieces in which each token is a piece of its own; for storage, whatever an action stored.
    Value value() const;
    void setValue(const Value& value);
    /// Does nothing unless this is a path variable.
    void setPathValue(const QString& path);
    /// The result of the last forced evaluation that had one. Changing the value does not clear it.
    Value storedEvaluatedValue() const;
    void setStoredEvaluatedValue(const Value& value);
    /// The type of what a storage variable holds; nothing for any other kind. Setting nothing is ignored.
    std::optional<Dictionary> providesDictionary() const;
    void setProvidesDictionary(const std::optional<Dictionary>& dictionary);
    bool isCached() const;
    void setCached(bool isCached);
    Image icon() const;
    void setIcon(const Image& icon);

    /// The token.
    QString UUIDWithVariableForm() const;
    QString nameWithVariableForm() const;

    // Kinds. The test for a kind covers its plain, template and child forms.

    bool isText() const;
    bool isPath() const;
    bool isVantrelScript() const;
    bool isShellScript() const;
    bool isCurrentDate() const;
    bool isCurrentTime() const;
    bool isStorage() const;
    /// A plain or child variable: one that the user edits and may store.
    bool isEditable() const;
    bool isTemplate() const;
    bool isChild() const;
    bool isBuiltIn() const;
    bool isLeaf() const { return true; }

    /// Makes a template, with its default value, or a child into the plain variable of its kind.
    void convertTemplateIdentifier();

    // Evaluation. Without `force` nothing is computed, and the answer comes from `storedEvaluatedValue`.

    /// Nil when the variable has no value now, as when its script fails.
    Value evaluatedValue(bool force);
    /// The items of a list are on a line each.
    QString evaluatedStringValue(bool force = false);
    /// The first item of a list; nothing when the value is no path.
    std::optional<QString> evaluatedPathValue(bool force);

    // The variables whose tokens a text variable embeds.

    KTVariableList children() const;
    void setChildren(const KTVariableList& children);
    /// Embedded variables that are known only by their UUID in the registry.
    QStringList childrenUUIDs() const;
    void setChildrenUUIDs(const QStringList& uuids);
    bool hasChildren() const;
    /// Only a text takes children, and none that would make it embed itself.
    bool canAddChild(const std::shared_ptr<KTVariable>& child) const;
    /// Leaves the value as it is.
    bool addChild(const std::shared_ptr<KTVariable>& child);
    void addChildren(const KTVariableList& children);
    /// These two also rewrite the tokens in the value.
    void replaceChild(const std::shared_ptr<KTVariable>& oldChild, const std::shared_ptr<KTVariable>& newChild);
    void removeChild(const std::shared_ptr<KTVariable>& child);
    /// The children, their children and so on, each once.
    KTVariableList dependentVariables() const;

    // Stored forms.

    /// What a document keeps: the UUID, the identifier, and what the user can edit.
    Dictionary propertyList() const;
    Dictionary syncChangeRecord() const;
    /// An editable variable has a file, named by its UUID, in the user's variables folder.
    bool writeToDisk() const;
    bool removeFromDisk() const;
    static QString variablesDirectory();
    /// Whether the folder is there. It is made when nothing is in its place.
    static bool checkVariablesDirectoryOnDisk();

    Value archivedState() const override;
    static Value fromArchivedState(const Value& state);

    // Presentation.

    /// What the library says about this built-in variable or this kind. Empty for storage and for children.
    QString userDescription() const;
    KTDescriptionViewItem _descriptionViewItem() const;
    /// The cached text and the "Edit…" command, as far as they apply. Empty means no menu.
    QList<KTVariableMenuItem> menu();
    /// Compares the names: less than, equal to or greater than zero.
    int localizedCaseInsensitiveCompare(const KTVariable& other) const;
    QString description() const override;

    Value valueForKey(const QString& key) const override;
    bool setValueForKey(const QString& key, const Value& value) override;

private:
    template <class T> T read(const T& member) const;
    template <class T> void write(const QString& key, T& member, T newValue);
    void announceChange();
    const KTVariableTableEntry& tableEntry() const;

    /// Guards the members below, and is never held during a call.
    mutable std::mutex m_mutex;
    QString m_name;
    QString m_type;
    QString m_identifier;
    QString m_uuid;
    Value m_value;
    Value m_storedEvaluatedValue;
    Value m_icon;
    std::optional<Dictionary> m_providesDictionary;
    KTVariableList m_children;
    QStringList m_childrenUUIDs;
    bool m_isCached = true;
};

} // namespace kestrune
