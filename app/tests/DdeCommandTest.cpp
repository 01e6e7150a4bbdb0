/*
 * Checks which strings ParseDdeOpenCommand accepts: Open must match in case, both quotes are
 * required, the path may be empty, and 259 characters pass where 260 are refused.
 */
#include "app/DdeCommand.h"

#include <gtest/gtest.h>

TEST(DdeCommand, OnlyTheOpenCommandWithItsQuotesGivesAPath) {
    EXPECT_EQ(ParseDdeOpenCommand("[Open(\"/home/user/a b.ZVD\")]"), "/home/user/a b.ZVD");
    EXPECT_EQ(ParseDdeOpenCommand("[Open(\"\")]"), "");
    EXPECT_EQ(ParseDdeOpenCommand("[Open(\"" + std::string(259, 'a') + "\")]"), std::string(259, 'a'));
    for (const std::string& refused :
         {std::string("[open(\"a.ZVD\")]"), std::string("[Open(a.ZVD)]"), std::string("[Open(\"a.ZVD"),
          std::string("[Print(\"a.ZVD\")]"), "[Open(\"" + std::string(260, 'a') + "\")]"})
        EXPECT_FALSE(ParseDdeOpenCommand(refused)) << refused;
}
