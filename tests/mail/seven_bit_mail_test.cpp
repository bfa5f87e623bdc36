// Mail made 7-bit for sending: a signed part keeps every byte its signature
// covers, 8-bit bytes anywhere else are encoded, however deep, and 7-bit mail
// stays as it is.
#include "mail/seven_bit_mail.h"

#include "mail/charset_conversion.h"

#include <gtest/gtest.h>

namespace {

TEST(SevenBitMail, ASignedPartGoesAsItCameAndEverythingElseIsSevenBit)
{
    const std::string signedBody = "--s1\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                   "Content-Transfer-Encoding: 8bit\r\n\r\nGr\xC3\xBC\xC3\x9F" "e\r\n--s1\r\n"
                                   "Content-Type: application/pgp-signature\r\n\r\nSIG\r\n--s1--\r\n";
    const std::string text =
        "From: J\xF6rg <j@example.org>\r\nSubject: Caf\xC3\xA9\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"m1\"\r\n\r\n--m1\r\nContent-Type: text/plain\r\n\r\n"
        "K\xF6ln\r\n--m1\r\nContent-Type: multipart/signed; boundary=\"s1\"; protocol=\"application/pgp-signature\"\r\n"
        "\r\n" + signedBody + "\r\n--m1--\r\n";
    const std::string written = mail::sevenBitMail(text);
    const std::size_t at = written.find(signedBody);
    ASSERT_NE(at, std::string::npos) << written;
    EXPECT_TRUE(mail::isAscii(written.substr(0, at)) && mail::isAscii(written.substr(at + signedBody.size())))
        << written;
    EXPECT_NE(written.find("K=F6ln"), std::string::npos) << written;

    const std::string ascii = "Subject: Hi\r\n\r\nHello\r\n";
    EXPECT_EQ(mail::sevenBitMail(ascii), ascii);

    std::string deep = "Content-Type: message/rfc822\r\n\r\n";
    for (int i = 0; i < 10000; ++i)
        deep += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) + "\"\r\n\r\n--b" +
                std::to_string(i) + "\r\n";
    deep += "\r\nK\xF6ln\r\n";
    EXPECT_TRUE(mail::isAscii(mail::sevenBitMail(deep)));
}

}  // namespace
