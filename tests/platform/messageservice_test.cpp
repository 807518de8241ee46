/*
 * Checks that a message raised through the free functions reaches the installed service with its
 * text filled in, and that the service's answer comes back to the caller. ScriptedMessages acts as
 * that service while it is in scope: it plays back queued answers and keeps what was shown. With
 * no service installed, the preselected button decides the answer.
 */
#include <gtest/gtest.h>

#include "common/scriptedmessages.h"
#include "platform/messageservice.h"

using namespace kal::platform;
using kal::testfakes::ScriptedMessages;

TEST(MessageService, ShowsTheStringWithItsArgumentAndReturnsTheAnswer)
{
    ScriptedMessages messages;
    // One queued answer serves one call; the second ShowMessage finds none left and gets its
    // preselected button.
    messages.answer(IdNo);
    // 13226: "Заданная по умолчанию Ошибка - Ошибка номер %1"
    EXPECT_EQ(ShowMessage(13226, MessageIcon::Error, MessageButtons::YesNo, "773"), IdNo);
    ASSERT_EQ(messages.shown().size(), 1u);
    const Message& m = messages.last();
    EXPECT_EQ(m.stringId, 13226u);
    EXPECT_EQ(m.text, QStringLiteral("Заданная по умолчанию Ошибка - Ошибка номер 773"));
    EXPECT_EQ(m.argument, "773");
    EXPECT_EQ(m.icon, MessageIcon::Error);
    EXPECT_EQ(m.buttons, MessageButtons::YesNo);

    // unscripted: the preselected answer
    EXPECT_EQ(ShowMessage(61699, MessageIcon::Question, MessageButtons::YesNoCancel, "a.kal", 2), IdCancel);
    EXPECT_EQ(ShowMessageText("Invalid Function Name"), IdOk);
    // A message given as plain text has no string number and is recorded with id 0.
    EXPECT_EQ(messages.ids(), (QList<unsigned>{13226, 61699, 0}));
    EXPECT_EQ(messages.last().text, "Invalid Function Name");
}

TEST(MessageService, ArgumentIsShownAsItIs)
{
    ScriptedMessages messages;
    ShowMessage(61699, MessageIcon::Question, MessageButtons::YesNoCancel, "%1 %2 %s.kal");
    EXPECT_EQ(messages.last().text, QStringLiteral("Сохранить изменения в %1 %2 %s.kal?"));
}

TEST(MessageService, WithoutAServiceTheDefaultAnswerIsTaken)
{
    ASSERT_EQ(messageService(), nullptr);
    // The last argument counts buttons from 0, so 1 is Cancel.
    EXPECT_EQ(ShowMessage(13226, MessageIcon::Error, MessageButtons::OkCancel, "1", 1), IdCancel);
    EXPECT_EQ(messageCaption(), QStringLiteral("MORVIK KALDOR - Software"));
    {
        ScriptedMessages outer;
        {
            ScriptedMessages inner;
            EXPECT_EQ(messageService(), &inner);
        }
        // The inner fake must put back the service it displaced, not just clear it.
        EXPECT_EQ(messageService(), &outer);
    }
    EXPECT_EQ(messageService(), nullptr);
}
