/*
 * Checks the file cache that keeps a list reply under a name derived from the request. The
 * request's pairs are digested into a file name, the reply is written under that name in the "dir"
 * folder of the caches, and a later read with the same pairs finds it again. A read gives an empty
 * optional when there is no usable file, so callers need no separate check. The tests also reach
 * the file through SandboxFile, to measure it, clear it or spoil it.
 */
#include "common/cache_util.h"

#include "common/sandbox_file.h"
#include "kit/foundation/files.h"
#include "kit/testing/environment.h"

namespace cache_util_test {
namespace {

using kit::Json;
using mw::CacheUtil;
using mw::SandboxFile;

// The digest runs over the pairs as listed, so the same pairs in another order would lead to
// another file.
const kit::Parameters kHomeList{{"OPT", "122"}, {"body", ""}, {"id", "1001"}};

TEST(CacheFileName, IsTheDigestOfThePairsInTheirOrder) {
    // printf 'OPT=122&body=&id=1001' | md5sum
    EXPECT_EQ(CacheUtil::creatCacheFileName(kHomeList), "41aaa228f368353890b4d75eb18ebfd2");
    // printf '' | md5sum
    EXPECT_EQ(CacheUtil::creatCacheFileName({}), "d41d8cd98f00b204e9800998ecf8427e");
    // printf 'a=1' | md5sum
    EXPECT_EQ(CacheUtil::creatCacheFileName({{"a", "1"}}), "3872c9ae3f427af0be0ead09d07ae2cf");
}

TEST(CacheFileName, SameRequestSameNameAndAnyDifferenceAnother) {
    const std::string name = CacheUtil::creatCacheFileName(kHomeList);
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    // A copy gives the same name: the contents decide, not the object.
    EXPECT_EQ(CacheUtil::creatCacheFileName(kit::Parameters(kHomeList)), name);

    const kit::Parameters variants[] = {
        {{"OPT", "122"}, {"body", ""}, {"id", "1002"}},                 // another user
        {{"OPT", "10"}, {"body", ""}, {"id", "1001"}},                  // another list
        {{"OPT", "122"}, {"body", ""}, {"id", "1001"}, {"page", "2"}},  // another page
        {{"OPT", "122"}, {"body", ""}},                                 // no user
    };
    // Two requests sharing a name would show one user's or one page's list in place of another's.
    for (const auto& variant : variants) EXPECT_NE(CacheUtil::creatCacheFileName(variant), name);
}

// Adds nothing to the kit's test case, but the tests need caches that start empty: the first check
// expects no stored reply.
class ListCacheTest : public kit::testing::TestCase {};

TEST_F(ListCacheTest, AReplyIsWrittenReadBackExactlyMeasuredAndCleared) {
    const Json reply =
        kit::parseJson(R"({"error":-1,"msg":"成功","list":[{"id":7,"title":"车贷 A","amount":)"
                       R"(50000.0,"apr":12.5,"period":3,"unit":"0","schedules":null,"time":{"time":)"
                       R"(1700000000000}}],"totalNum":1})");
    EXPECT_FALSE(CacheUtil::readListCache(kHomeList).has_value());  // nothing before the first reply

    ASSERT_TRUE(CacheUtil::writeListCache(kHomeList, reply));
    const auto path = SandboxFile::GetPathForCaches("dir") / CacheUtil::creatCacheFileName(kHomeList);
    EXPECT_TRUE(SandboxFile::IsFileExists(path));

    const auto back = CacheUtil::readListCache(kHomeList);
    ASSERT_TRUE(back.has_value());
    // Comparing the dumped text catches changes that comparing values could miss, such as 50000.0
    // coming back as 50000.
    EXPECT_EQ(back->dump(), reply.dump());  // same kinds, same key order, same text
    EXPECT_TRUE((*back)["error"].is_number_integer());
    EXPECT_TRUE((*back)["list"][0]["amount"].is_number_float());
    EXPECT_TRUE((*back)["list"][0]["schedules"].is_null());
    // A stored reply must not answer for a different request.
    EXPECT_FALSE(CacheUtil::readListCache({{"OPT", "10"}}).has_value());

    // Replaced by the next reply of the same request.
    ASSERT_TRUE(CacheUtil::writeListCache(kHomeList, Json{{"error", -1}, {"list", Json::array()}}));
    EXPECT_EQ(CacheUtil::readListCache(kHomeList)->dump(), R"({"error":-1,"list":[]})");

    // Measured: the folder holds exactly this file.
    const auto folder = SandboxFile::GetPathForCaches("dir");
    // Sizes are in units of 1024 bytes and keep their fraction, so a file of 512 bytes counts as
    // 0.5.
    EXPECT_DOUBLE_EQ(SandboxFile::folderKbSizeAtPath(folder), kit::files::itemSize(path) / 1024.0);
    EXPECT_GT(SandboxFile::folderKbSizeAtPath(folder), 0.0);

    // Cleared as the More page does; the next reply makes the folder again.
    SandboxFile::deleteDirForCaches("dir");
    EXPECT_FALSE(SandboxFile::IsFileExists(folder));
    // A missing folder measures as zero instead of failing.
    EXPECT_EQ(SandboxFile::folderKbSizeAtPath(folder), 0.0);
    EXPECT_FALSE(CacheUtil::readListCache(kHomeList).has_value());
    ASSERT_TRUE(CacheUtil::writeListCache(kHomeList, reply));
    EXPECT_EQ(CacheUtil::readListCache(kHomeList)->dump(), reply.dump());
}

TEST_F(ListCacheTest, ACacheThatCannotBeDecodedReadsAsNone) {
    // Writing through the cache first makes the folder, so the spoiled file can then take the
    // place of the real one.
    ASSERT_TRUE(CacheUtil::writeListCache(kHomeList, Json{{"error", -1}}));
    const auto path = SandboxFile::GetPathForCaches("dir") / CacheUtil::creatCacheFileName(kHomeList);
    ASSERT_TRUE(kit::files::writeFile(path, R"({"error":-1})"));  // JSON, but not an archive
    EXPECT_FALSE(CacheUtil::readListCache(kHomeList).has_value());
}

TEST_F(ListCacheTest, AFolderInTheWayMeansNoCacheAndNoCrash) {
    // A plain file holds the folder's name, so the folder cannot be made: the write reports false
    // and the read finds nothing.
    ASSERT_TRUE(kit::files::writeFile(SandboxFile::GetCachePath() / "dir", "a file where the folder goes"));
    EXPECT_FALSE(CacheUtil::writeListCache(kHomeList, Json{{"error", -1}}));
    EXPECT_FALSE(CacheUtil::readListCache(kHomeList).has_value());
}

}  // namespace
}  // namespace cache_util_test
