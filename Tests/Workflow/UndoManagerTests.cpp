/*
 * Checks how the undo manager groups and names steps, and when it drops what could be redone. The
 * fixture's setter registers its own inverse, so undoing through it also registers the redo.
 */
#include "Platform/Objects/UndoManager.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

struct Undo : testing::Test {
    void set(const QString& newText)
    {
        // The old text is captured before the next line overwrites it.
        manager.registerUndo([this, oldText = text] { set(oldText); });
        text = newText;
    }

    UndoManager manager;
    QString text = "a";
};

TEST_F(Undo, NestedGroupsAreOneNamedStep)
{
    {
        const auto outer = manager.beginGroup();
        set("b");
        const auto inner = manager.beginGroup();
        set("c");
        manager.setActionName("Typing");
        // Has no effect while groups are open. They close with the scope, inner first.
        manager.undo();
        EXPECT_EQ(text, "c");
    }
    // A cancelled group leaves no step, so the next undo goes from "c" straight to "a".
    manager.beginGroup().cancel();

    manager.undo();
    EXPECT_EQ(text, "a");
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.redoActionName(), "Typing");
    manager.redo();
    EXPECT_EQ(text, "c");
    EXPECT_EQ(manager.undoActionName(), "Typing");
}

TEST_F(Undo, ANewEditForgetsWhatCouldBeRedone)
{
    bool canRedo = false;
    const auto observation
        = manager.observe("canRedo", [&](const Change& change) { canRedo = change.newValue.toBool(); });
    set("b");
    set("c");
    manager.undo();
    manager.undo();
    // One step, to "c", is still redoable here.
    manager.redo();
    EXPECT_TRUE(canRedo);
    set("d");
    EXPECT_FALSE(canRedo);
}

TEST_F(Undo, StaysUsableAfterAnInverseThrows)
{
    manager.registerUndo([] { throw std::runtime_error("gone"); });
    EXPECT_THROW(manager.undo(), std::runtime_error);
    set("b");
    // Works only if the throw did not leave the manager in the middle of undoing.
    manager.undo();
    EXPECT_EQ(text, "a");
}

} // namespace
} // namespace kestrune
