#include "base/redactedaddress.h"

#include <gtest/gtest.h>

using quorvel::RedactedAddress;

TEST(RedactedAddress, HidesUserInfoAndSecretParametersAndKeepsTheRest)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://me:secret@tv.example:8080/guide.xml", "http://***@tv.example:8080/guide.xml"},
        {"https://me@tv.example/x", "https://***@tv.example/x"},
        {"http://h/get.php?username=me&password=pw&type=m3u", "http://h/get.php?username=***&password=***&type=m3u"},
        {"http://h/e.xml?API_TOKEN=abc;lang=en#p=1&token=frag", "http://h/e.xml?API_TOKEN=***;lang=en#p=1&token=frag"},
        {"http://h/a@b?pass", "http://h/a@b?pass"}, // an @ in the path, a parameter without a value
        {"http://h/guide.xml", "http://h/guide.xml"},
        {"http://h:8080/live/me/pw/101.m3u8?x=1", "http://h:8080/live/***/***/101.m3u8?x=1"},
        {"http://h/timeshift/me/pw/60/2026-12-03:20-00/7.ts", "http://h/timeshift/***/***/60/2026-12-03:20-00/7.ts"},
        {"http://h/live/channel.m3u8", "http://h/live/channel.m3u8"}, // no login in the path
        {"/home/me/guide.xml", "/home/me/guide.xml"},
        {"", ""},
        {"://odd", "://odd"},
    };
    for (const auto& [address, shown] : cases)
        EXPECT_EQ(RedactedAddress(address), shown) << address;
}

TEST(RedactedAddress, EveryAddressInATextEndsWhereItsSentenceGoesOn)
{
    EXPECT_EQ(RedactedAddress("cannot read http://u:p@h/g.xml?token=t1: the server answered 401, "
                              "then \"ftp://x@y/\" and https://h/?key=k."),
              "cannot read http://***@h/g.xml?token=***: the server answered 401, then \"ftp://***@y/\" and "
              "https://h/?key=***.");
}
