/*
 * Keeps one process-wide list of registered classes, with an index by name and one by type that
 * point into it. One mutex guards all three, and entries are never removed, so pointers handed out
 * stay good after the lock is released. Questions about ancestors climb from base to base through
 * the type index.
 */
#include "Platform/System/ClassRegistry.h"

#include <QHash>
#include <QScopedValueRollback>

#include <deque>
#include <mutex>
#include <unordered_map>

namespace kestrune {
namespace {

struct Classes {
    std::mutex mutex;
    // A deque, because adding at its end leaves earlier elements in place, and both indexes point
    // at them.
    std::deque<ClassInfo> all;
    QHash<QString, const ClassInfo*> byName;
    std::unordered_map<std::type_index, const ClassInfo*> byType;
};

Classes& classes()
{
    static auto& classes = *new Classes;
    return classes;
}

thread_local std::vector<const ClassInfo*>* addedByThisThread = nullptr;

} // namespace

const ClassInfo* ClassInfo::base() const
{
    return ClassRegistry::find(baseType);
}

bool ClassInfo::inherits(std::type_index ancestor) const
{
    // With C from B from A and B unregistered, C inherits B through `baseType`, but not A: the
    // climb ends at C.
    for (const ClassInfo* info = this; info; info = info->base()) {
        if (info->type == ancestor || info->baseType == ancestor)
            return true;
    }
    return ancestor == typeid(Object);
}

const ClassInfo& ClassRegistry::add(ClassInfo info)
{
    const std::lock_guard lock(classes().mutex);
    const ClassInfo& added = classes().all.emplace_back(std::move(info));
    if (!classes().byName.contains(added.name))
        classes().byName.insert(added.name, &added);
    classes().byType.emplace(added.type, &added);
    if (addedByThisThread)
        addedByThisThread->push_back(&added);
    return added;
}

const ClassInfo* ClassRegistry::find(const QString& name)
{
    const std::lock_guard lock(classes().mutex);
    return classes().byName.value(name);
}

const ClassInfo* ClassRegistry::find(std::type_index type)
{
    const std::lock_guard lock(classes().mutex);
    const auto found = classes().byType.find(type);
    return found == classes().byType.end() ? nullptr : found->second;
}

std::vector<const ClassInfo*> ClassRegistry::classesAddedBy(const std::function<void()>& load)
{
    std::vector<const ClassInfo*> added;
    // Restored even when the load throws. Classes added in a nested call go to the inner list
    // alone.
    const QScopedValueRollback collecting(addedByThisThread, &added);
    load();
    return added;
}

} // namespace kestrune
