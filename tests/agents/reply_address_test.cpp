// Which texts a reply can be sent to: mailboxes, and not the names, empty
// texts and fragments that From fields and merged To lines also hold.
#include "agents/core/reply_address.h"

#include <gtest/gtest.h>

namespace {

using agents::IsMailAddress;

TEST(ReplyAddress, MailboxesAreAddresses)
{
    EXPECT_TRUE(IsMailAddress("ann@example.org"));
    EXPECT_TRUE(IsMailAddress("ann.lee+orders@mail.example.org"));
    EXPECT_TRUE(IsMailAddress("\"Ann Lee\"@example.org"));
    EXPECT_TRUE(IsMailAddress("ann@[192.0.2.1]"));
    EXPECT_TRUE(IsMailAddress("\xD0\xB0\xD0\xBD\xD0\xBD@\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.example"));
}

TEST(ReplyAddress, NamesAndFragmentsAreNot)
{
    EXPECT_FALSE(IsMailAddress(""));
    EXPECT_FALSE(IsMailAddress("Рекреативное агентство"));
    EXPECT_FALSE(IsMailAddress("Ann Lee"));
    EXPECT_FALSE(IsMailAddress("ann"));
    EXPECT_FALSE(IsMailAddress("@example.org"));
    EXPECT_FALSE(IsMailAddress("ann@"));
    EXPECT_FALSE(IsMailAddress("Ann Lee ann@example.org"));
    EXPECT_FALSE(IsMailAddress("ann@example.org\r\nRCPT TO:<x@y>"));
    EXPECT_FALSE(IsMailAddress("<ann@example.org>"));
    EXPECT_FALSE(IsMailAddress("ann@.example.org"));
}

}  // namespace
