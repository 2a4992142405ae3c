#pragma once

#include "Platform/Objects/Object.h"

namespace kestrune {

/// The undo and redo stacks of one document. An edit registers its inverse; running the inverse registers the
/// inverse of that, which is how redo comes about. Owned by the host's document. Main thread only.
///
/// "canUndo", "canRedo", "undoActionName", "redoActionName" and "position" can be observed.
class UndoManager : public Object {
public:
    /// Adds to the open group, or makes a step of its own. A new edit forgets what could be redone.
    void registerUndo(std::function<void()> inverse);

    /// What is registered until the subscription ends is undone in one step. Groups nest, and an empty one leaves no
    /// step. The manager must outlive the subscription.
    Subscription beginGroup();

    /// Names the open group, or else the latest step, for the menu: "Add Action".
    void setActionName(const QString& name);

    bool canUndo() const { return !m_undoSteps.empty(); }
    bool canRedo() const { return !m_redoSteps.empty(); }
    QString undoActionName() const;
    QString redoActionName() const;

    /// Neither does anything while a group is open.
    void undo();
    void redo();
    bool isUndoing() const { return m_state == State::Undoing; }
    /// Names the state that undoing and redoing have reached: it comes back when the steps since are undone, or those
    /// undone are redone, and no new edit ever has it. A document compares it with the one it last saved.
    quint64 position() const { return m_undoSteps.empty() ? 0 : m_undoSteps.back().serial; }
    bool isRedoing() const { return m_state == State::Redoing; }

    void removeAllActions();

    Value valueForKey(const QString& key) const override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    enum class State { Editing, Undoing, Redoing };

    struct Step {
        QString name;
        std::vector<std::function<void()>> inverses;
        /// The inverse of a step keeps its serial, and a new edit gets a new one.
        quint64 serial = 0;
    };

    void endGroup();
    void replay(std::vector<Step>& steps, State state);

    std::vector<Step> m_undoSteps;
    std::vector<Step> m_redoSteps;
    Step m_openStep;
    int m_groupingLevel = 0;
    quint64 m_lastSerial = 0;
    State m_state = State::Editing;
};

} // namespace kestrune
