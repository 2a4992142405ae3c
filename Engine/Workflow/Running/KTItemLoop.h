#pragma once

#include "Platform/Objects/Value.h"

#include <atomic>

namespace kestrune {

class KTAction;
class KTWorkflow;

/// A chain of actions that is repeated once for each item of a list, because its first action takes single items.
/// It knows which item is next and collects what the actions give. Main thread only.
class KTItemLoop {
public:
    using Actions = QList<std::shared_ptr<KTAction>>;

    /// Null unless the input is a list of several items and the action starts a chain.
    static std::unique_ptr<KTItemLoop> startingWithAction(
        const std::shared_ptr<KTAction>& action, const KTWorkflow& workflow, const Value& input);
    /// Empty when no action joins the given one, which then runs once.
    static Actions loopActionsStartingWithAction(const std::shared_ptr<KTAction>& action, const KTWorkflow& workflow);

    KTItemLoop(Actions actions, QList<Value> items);

    const Actions& actions() const { return m_actions; }
    std::shared_ptr<KTAction> firstAction() const { return m_actions.first(); }
    std::shared_ptr<KTAction> lastAction() const { return m_actions.last(); }
    Value currentItem() const { return m_items.at(m_index); }
    Value itemAt(qsizetype index) const { return m_items.at(index); }
    /// The list of the items, of the kind that it was given as.
    Value data() const { return m_data; }
    qsizetype index() const { return m_index; }
    qsizetype count() const { return m_items.size(); }
    /// False when all items are done.
    bool advance() { return ++m_index < m_items.size(); }
    /// For turns that run on the action's thread, where the runner reads where the loop is.
    void setIndex(qsizetype index) { m_index = index; }

    /// An item for which the action gave nothing adds nothing; a list adds its items.
    void collectOutputOf(const std::shared_ptr<KTAction>& action);
    static void appendOutput(QList<Value>& outputs, const Value& output);
    /// Adds what turns that ran elsewhere collected.
    void collectOutputs(const QHash<const KTAction*, QList<Value>>& outputs);
    /// Makes what was collected each action's output, one flat list: a list descriptor of descriptors, else an array.
    void saveOutput() const;

private:
    Actions m_actions;
    Value m_data;
    QList<Value> m_items;
    std::atomic<qsizetype> m_index = 0;
    /// For the actions that have finished at least once.
    QHash<const KTAction*, QList<Value>> m_outputs;
};

} // namespace kestrune
