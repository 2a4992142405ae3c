/*
 * Drops boxes, library actions, foreign data, variables and errors on the editor and checks both
 * the resulting workflow and the action reported to the drag's source. Tests either send the drag
 * events straight to the view through drop(), or start a drag from a widget whose mouse loop is
 * replaced by such a drop. The second way matters where the view treats data by where it came
 * from. Expected orders are written as letters, one for each action.
 */
#include "Tests/Editor/EditorTesting.h"

#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/KTPasteboardURLs.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/ModifierKeys.h"

#include <QLineEdit>
#include <QListView>
#include <QMessageBox>

namespace kestrune {

class Drops : public EditorTest {
protected:
    Qt::DropAction dragFrom(QWidget& source, std::unique_ptr<QMimeData> pasteboard, qsizetype index)
    {
        // The replacement lasts as long as this subscription, so it must stay in scope until the
        // drag has run.
        const Subscription mouse
            = Drag::replace([&](const QMimeData& carried, Qt::DropActions) { return drop(carried, index); });
        return Drag::run(source, std::move(pasteboard));
    }

    /// Takes the selection by the title of one of its boxes.
    Qt::DropAction dragSelection(qsizetype index)
    {
        // The drag starts inside the box's own mouse handling, which hands nothing back, so the
        // replacement leaves its answer here. It stays IgnoreAction if no drag begins.
        Qt::DropAction answer = Qt::IgnoreAction;
        const Subscription mouse
            = Drag::replace([&](const QMimeData& carried, Qt::DropActions) { return answer = drop(carried, index); });
        // Needs at least one selected box, since constFirst() on an empty list is undefined.
        KTActionView* grabbed = view->selectedActionViews().constFirst();
        QTest::mousePress(grabbed, Qt::LeftButton, {}, { 200, 20 });
        // Goes 60 pixels down with the left button reported as held, far enough to count as a drag
        // and not a click.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 80), QPointF(200, 80), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grabbed, &move);
        QTest::mouseRelease(grabbed, Qt::LeftButton, {}, { 200, 20 });
        return answer;
    }
};

TEST_F(Drops, DraggedBoxesMoveOrWithAltAreCopied)
{
    fill("ABCD");
    select("AB");
    // Index 4 is the gap after the last of four boxes, so A and B land behind D. One undo takes
    // back the whole move.
    EXPECT_EQ(dragSelection(4), Qt::MoveAction);
    EXPECT_EQ(order(), "CDAB");
    undoManager->undo();
    EXPECT_EQ(order(), "ABCD");

    // Gap 1 lies between the dragged A and B, where a move would change nothing, so it is refused.
    // A copy in the same state is still possible.
    EXPECT_EQ(dragSelection(1), Qt::IgnoreAction);
    const Subscription alt = ModifierKeys::replace(Qt::AltModifier);
    EXPECT_EQ(dragSelection(4), Qt::CopyAction);
    EXPECT_EQ(order(), "ABCDAB");

    // With Alt, actions from elsewhere would be moved, and those of the last drag must not stand in for them.
    EXPECT_EQ(dragFrom(window, pasteboardWith("S"), 3), Qt::IgnoreAction);
    EXPECT_EQ(order(), "ABCDAB");
}

TEST_F(Drops, AGapOpensWhereTheDropWouldInsert)
{
    fill("AB");
    const auto pasteboard = pasteboardWith("C");
    // Gives the top of the first box and the free pixels between the first two. At rest the boxes
    // overlap by 7, hence -7; an open gap adds 24, to the top as 0 + 24 or between them as -7 + 24
    // = 17. bottom() is the last pixel inside a box, hence the extra 1.
    const auto gap = [&] {
        settle();
        return std::pair(box(0)->y(), box(1)->y() - box(0)->geometry().bottom() - 1);
    };
    EXPECT_EQ(gap(), std::pair(0, -7));
    dragTo(*pasteboard, 0);
    EXPECT_EQ(gap(), std::pair(24, -7));
    dragTo(*pasteboard, 1);
    EXPECT_EQ(gap(), std::pair(0, 17));
    // A drag that leaves without dropping must close the gap again.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_EQ(gap(), std::pair(0, -7));
}

TEST_F(Drops, DataOfOtherProgramsBecomesAnActionAndIsNeverMoved)
{
    const QString file = writeFile(scratchPath("a.txt"), "a");
    const QString document = scratchPath("Other.workflow");
    ASSERT_TRUE(KTWorkflow::create()->writeToURL(QUrl::fromLocalFile(document)));
    const QString location = writePropertyList(scratchPath("a.webloc"), Dictionary { { "URL", "https://a.example/" } });
    const auto uri = [](const QString& path) { return QUrl::fromLocalFile(path).toEncoded() + "\r\n"; };
    const auto urlList = [](const char* url) { return Array { Array { true, "", url } }; };

    // What is in the list of files decides the action: a lone workflow document is to be run, the
    // same document beside another file is just a file, and a .webloc file stands for the URL
    // inside it.
    const struct {
        QString mimeType;
        QByteArray data;
        QString action;
        QString parameter;
        Value value;
    } cases[] = {
        { "text/plain", "héllo", "com.vantrel.GetSpecifiedText", "enteredText", "héllo" },
        { Pasteboard::mimeTypeFor(KTScriptSourcePboardType), "beep", "com.vantrel.Kestrune.RunScript", "source",
            "beep" },
        { "text/uri-list", uri(document), "com.vantrel.Kestrune.ExecuteWorkflow", "documentPath", document },
        { "text/uri-list", uri(document) + uri(file), "com.vantrel.Kestrune.SpecifiedFiles", "fileNames",
            Array { document, file } },
        { "text/uri-list", "https://b.example/\r\n", "com.vantrel.Kestrune.URLList", "URLlist",
            urlList("https://b.example/") },
        { "text/uri-list", uri(location), "com.vantrel.Kestrune.URLList", "URLlist", urlList("https://a.example/") },
    };
    // Held during all cases to show that the answer stays a copy even with Alt, although drop()
    // offers a move as well.
    const Subscription alt = ModifierKeys::replace(Qt::AltModifier);
    for (const auto& [mimeType, data, identifier, parameter, value] : cases) {
        SCOPED_TRACE(data.toStdString());
        fill("AB");
        QMimeData pasteboard;
        pasteboard.setData(mimeType, data);
        EXPECT_EQ(drop(pasteboard, 1), Qt::CopyAction);
        // Gap 1 lies between A and B, so the new action is second.
        const auto action = workflow->actions().at(1);
        EXPECT_EQ(action->bundleIdentifier(), identifier);
        // Brings the parameters up to date before they are compared.
        workflow->updateParameters();
        EXPECT_EQ(action->parameters()[parameter], value);
    }
}

TEST_F(Drops, WhatIsDamagedOrUselessIsRefused)
{
    const CapturedLog log;
    for (const char* type : { KTActionsPboardType, KTVariablesPboardType, KTActionErrorsPboardType,
             kImageDataListPboardType, kSecretMailPboardType, "unknown" }) {
        QMimeData pasteboard;
        // The bytes are no valid content for the known types, and the last type is not known at
        // all. The view has to refuse the drop without adding anything.
        Pasteboard::setData(pasteboard, type, "\x01junk");
        EXPECT_EQ(drop(pasteboard, 0), Qt::IgnoreAction) << type;
    }
    // A view that cannot be edited refuses even well-formed actions.
    view->setEditable(false);
    EXPECT_EQ(drop(*pasteboardWith("A"), 0), Qt::IgnoreAction);
    EXPECT_EQ(order(), "");
}

TEST_F(Drops, AVariableIsReadWhenItComesFromAListAndSetOtherwise)
{
    QListView list;
    QLineEdit field;
    // The pasteboard is the same in both cases; only the widget the drag starts from differs.
    const std::pair<QWidget*, QString> cases[] = { { &list, "com.vantrel.Kestrune.Get_Value_of_Variable" },
        { &field, "com.vantrel.Kestrune.Set_Value_of_Variable" } };
    for (const auto& [source, identifier] : cases) {
        // Made anew for each case, because the drag takes ownership of it.
        auto pasteboard = std::make_unique<QMimeData>();
        KTPasteboardVariables::write(
            *pasteboard, { std::make_shared<KTVariable>("V", KTVariableIdentifier::Text, "x"), "text" });
        EXPECT_EQ(dragFrom(*source, std::move(pasteboard), 0), Qt::CopyAction);
        const auto action = workflow->actions().at(0);
        EXPECT_EQ(action->bundleIdentifier(), identifier);
        // The workflow gains a variable with the drop, and the new action refers to it by its
        // UUID.
        EXPECT_EQ(action->parameters()["variableUUID"], workflow->variables().last()->UUID());
    }
}

TEST_F(Drops, TheFirstErrorIsShown)
{
    QMimeData pasteboard;
    KTPasteboardErrors::write(pasteboard, { Error("test", 1, "First."), Error("test", 2, "Second.") });
    // The answer does not matter here; sheet() then waits for the message and throws if none
    // comes.
    drop(pasteboard, 0);
    EXPECT_EQ(sheet().text(), "First.");
}

TEST(Bookmarks, GiveTheirLeavesDepthFirst)
{
    const auto leaf = [](const Value& url) {
        return Dictionary { { "WebBookmarkType", "WebBookmarkTypeLeaf" }, { "URLString", url },
            { "URIDictionary", Dictionary { { "title", "T" } } } };
    };
    // The folder adds no entry itself, only its children in their place. The leaf without a URL
    // and the 7, which is no dictionary, are left out.
    const Dictionary folder { { "WebBookmarkType", "WebBookmarkTypeList" },
        { "Children", Array { leaf("a"), leaf({}) } } };
    const auto entry = [](const char* url) { return Dictionary { { "url", url }, { "title", "T" } }; };
    EXPECT_EQ(KTGetSpecifiedURLsAction_urlsAndTitlesFromArrayOfBookmarkDictionaries(Array { folder, 7, leaf("b") }),
        (Array { entry("a"), entry("b") }));
}

} // namespace kestrune
