/*
 * Checks that fs_path turns backslashes into slashes, at either end too, and leaves blanks and
 * existing slashes alone.
 */
#include <gtest/gtest.h>

#include "kx7/common/paths.h"

TEST(FsPath, BackslashesBecomeSlashesAndNothingElseChanges) {
    EXPECT_EQ(kx7::fs_path("/home/u/.velmora/settings\\lzv_alle.dat"), "/home/u/.velmora/settings/lzv_alle.dat");
    EXPECT_EQ(kx7::fs_path("\\modules\\a b\\"), "/modules/a b/");
    EXPECT_EQ(kx7::fs_path("plain/path"), "plain/path");
    EXPECT_EQ(kx7::fs_path(""), "");
}
