/*
 * Checks the stored values behind UserDefaults::standard() together with the file they are kept
 * in. The usual path is to set values, call reload() to stand for a restart, and read back what
 * the file held; without the reload a test would only see memory. Other tests meddle with the file
 * itself, damaging it or blocking its place, to see what the store then reports and keeps. The
 * last test builds its environments by hand to show that values do not pass from one to the next.
 */
#include "kit/foundation/user_defaults.h"

#include <sys/stat.h>

#include <filesystem>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"

namespace user_defaults_test {
namespace {

using kit::Json;
using kit::UserDefaults;

class UserDefaultsTest : public kit::testing::TestCase {
  protected:
    // A reference to the shared instance, so a change made through it is seen by every other
    // caller of standard().
    UserDefaults& defaults = UserDefaults::standard();
};

TEST_F(UserDefaultsTest, StartsEmptyInAFreshSandbox) {
    // Only string() and json() can answer that nothing is stored; the others fall back to false or
    // zero, so has() is needed to tell an unset key from a stored zero.
    EXPECT_EQ(defaults.dictionary(), Json::object());
    EXPECT_FALSE(defaults.has("anything"));
    EXPECT_EQ(defaults.string("anything"), std::nullopt);
    EXPECT_FALSE(defaults.boolValue("anything"));
    EXPECT_EQ(defaults.integer("anything"), 0);
    EXPECT_EQ(defaults.doubleValue("anything"), 0.0);
    EXPECT_EQ(defaults.json("anything"), std::nullopt);
}

TEST_F(UserDefaultsTest, UnsetIsDistinctFromEmptyAndBothSurviveARestart) {
    defaults.setString("empty", "");
    defaults.reload();
    ASSERT_TRUE(defaults.has("empty"));
    EXPECT_EQ(defaults.string("empty"), std::optional<std::string>(""));
    EXPECT_EQ(defaults.string("never"), std::nullopt);

    defaults.remove("empty");
    defaults.reload();
    EXPECT_FALSE(defaults.has("empty"));
    EXPECT_EQ(defaults.string("empty"), std::nullopt);
}

TEST_F(UserDefaultsTest, EveryKindSurvivesARestartWithItsType) {
    const Json nested = Json::parse(R"({"b":[1,2.5,"x",null,{"deep":true}],"a":"first key stays second"})");
    defaults.setString("text", "héllo 你好 😀");
    defaults.setBool("flag", true);
    defaults.setInteger("big", 9'007'199'254'740'993LL);  // not representable as a double
    defaults.setInteger("negative", -42);
    defaults.setDouble("rate", 0.1);
    defaults.setJson("nested", nested);
    defaults.setJson("list", Json::array({"a", 1}));

    defaults.reload();

    EXPECT_EQ(defaults.string("text"), "héllo 你好 😀");
    EXPECT_TRUE(defaults.boolValue("flag"));
    // The value is 2^53 + 1; a trip through a double would bring back 9'007'199'254'740'992.
    EXPECT_EQ(defaults.integer("big"), 9'007'199'254'740'993LL);
    EXPECT_EQ(defaults.integer("negative"), -42);
    EXPECT_EQ(defaults.doubleValue("rate"), 0.1);
    EXPECT_EQ(defaults.json("nested"), nested);
    // Sorted keys would begin with "a", so this shows that the order of insertion survives the
    // file.
    EXPECT_EQ(defaults.json("nested")->begin().key(), "b");
    EXPECT_TRUE(defaults.json("big")->is_number_integer());
    EXPECT_TRUE(defaults.json("rate")->is_number_float());
    EXPECT_EQ(defaults.json("list"), Json::array({"a", 1}));
}

TEST_F(UserDefaultsTest, RefusesAValueTooDeepToReadBackAndKeepsTheRest) {
    // The file's object is one level: the deepest value it can hold is one
    // less than the reader takes.
    Json fits = 1;
    // Wraps the number in kMaxJsonDepth - 1 arrays. Were the limit 4, fits would have 3 levels and
    // reach 4 inside the file's object, while tooDeep would reach 5.
    for (std::size_t i = 0; i + 1 < kit::kMaxJsonDepth; ++i) fits = Json::array({std::move(fits)});
    const Json tooDeep = Json::array({fits});
    defaults.setString("name", "demo");
    EXPECT_TRUE(defaults.setJson("fits", fits));
    EXPECT_FALSE(defaults.setJson("deep", tooDeep));
    EXPECT_FALSE(defaults.has("deep"));

    // The refused value must not have spoiled the file: what was stored before it still reads
    // back.
    defaults.reload();
    EXPECT_EQ(defaults.string("name"), "demo");
    EXPECT_EQ(defaults.json("fits"), fits);
    EXPECT_FALSE(defaults.has("deep"));
}

TEST_F(UserDefaultsTest, ReadsAcrossKindsByThePlatformRules) {
    defaults.setString("yes", "  yes");
    defaults.setString("number text", "12.5abc");
    defaults.setInteger("count", 3);
    defaults.setDouble("amount", 12.5);
    defaults.setJson("dict", Json{{"k", "v"}});

    EXPECT_TRUE(defaults.boolValue("yes"));
    // Text is read as a number up to the first character that does not belong to one: "12.5abc"
    // gives 12.5, cut to 12 as an integer.
    EXPECT_EQ(defaults.integer("number text"), 12);
    EXPECT_EQ(defaults.doubleValue("number text"), 12.5);
    EXPECT_TRUE(defaults.boolValue("count"));
    EXPECT_EQ(defaults.string("count"), "3");
    EXPECT_EQ(defaults.string("amount"), "12.5");
    // A dictionary has no text form and no number, so it reads as if unset, though the key exists.
    EXPECT_EQ(defaults.string("dict"), std::nullopt);
    EXPECT_EQ(defaults.integer("dict"), 0);
}

TEST_F(UserDefaultsTest, SettingNullRemovesTheKey) {
    defaults.setString("key", "value");
    defaults.setJson("key", Json());
    defaults.reload();
    EXPECT_FALSE(defaults.has("key"));
}

TEST_F(UserDefaultsTest, FileLivesUnderPreferencesReadableByItsOwnerOnly) {
    // The mask belongs to the whole process, so it is put back straight after the write. At 0 it
    // takes no bits away, so the 0600 expected below can only come from the mode the store asks
    // for.
    const mode_t previous = ::umask(0);  // a permissive mask must not widen the file
    defaults.setString("password", "secret");
    ::umask(previous);

    const auto path = defaults.filePath();
    EXPECT_EQ(path.parent_path(), kit::Sandbox::current().preferences());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // Nothing is left beside it from the write-then-rename.
    EXPECT_EQ(kit::files::list(path.parent_path()), std::vector<std::string>{path.filename().string()});
}

TEST_F(UserDefaultsTest, ADamagedFileReadsAsEmpty) {
    ASSERT_TRUE(kit::files::writeFile(defaults.filePath(), "{ not json"));
    defaults.reload();
    EXPECT_EQ(defaults.dictionary(), Json::object());
    defaults.setBool("after", false);  // and it can be written again
    defaults.reload();
    // An unset flag reads false as well, so has() is what proves the write reached the file.
    EXPECT_TRUE(defaults.has("after"));
    EXPECT_FALSE(defaults.boolValue("after"));
}

TEST_F(UserDefaultsTest, TextThatIsNotUtf8IsRepairedAndLaterWritesGoOn) {
    // The literal is split because the c would otherwise be read as a further hex digit of the
    // escape before it.
    const std::string bad =
        "ab\xff\xfe"
        "c";
    defaults.setString("name", bad);
    defaults.setJson("list", Json::array({"ok", bad}));
    defaults.setString(bad, "value under a bad key");
    defaults.setString("after", "still written");

    defaults.reload();
    // Each bad byte becomes one U+FFFD of its own, so two bytes give two.
    EXPECT_EQ(defaults.string("name"), "ab\uFFFD\uFFFDc");
    EXPECT_EQ(defaults.json("list"), (Json::array({"ok", "ab\uFFFD\uFFFDc"})));
    EXPECT_EQ(defaults.string("ab\uFFFD\uFFFDc"), "value under a bad key");
    EXPECT_EQ(defaults.string("after"), "still written");
}

// ... and the caller is told, so that one which must not lose a change can
// act on it.
TEST_F(UserDefaultsTest, AChangeTheFileCannotTakeIsNotMadeInMemory) {
    EXPECT_TRUE(defaults.setString("kept", "1"));
    // Something that is not a file stands where the file must go.
    const auto path = defaults.filePath();
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "blocker");

    EXPECT_FALSE(defaults.setString("kept", "2"));
    EXPECT_FALSE(defaults.setString("new", "x"));
    EXPECT_FALSE(defaults.setInteger("count", 1));
    EXPECT_FALSE(defaults.remove("kept"));
    // Nothing to remove: nothing to store either.
    EXPECT_TRUE(defaults.remove("never set"));
    // The failed calls leave the old values readable, so memory never runs ahead of the file.
    EXPECT_EQ(defaults.string("kept"), "1");
    EXPECT_FALSE(defaults.has("new"));
    EXPECT_FALSE(defaults.has("count"));

    std::filesystem::remove_all(path);
    EXPECT_TRUE(defaults.setString("new", "y"));
    defaults.reload();
    // The file was deleted above and only "new" has been set since, so finding "kept" here shows
    // that a write stores the whole set of values, not just the changed one.
    EXPECT_EQ(defaults.string("kept"), "1");
    EXPECT_EQ(defaults.string("new"), "y");
}

TEST(UserDefaultsEnvironment, EachTestStartsFromItsOwnEmptySandbox) {
    std::filesystem::path firstRoot;
    {
        // The inner scope ends this environment, and removes its sandbox, before the second one is
        // made.
        kit::testing::Environment environment;
        firstRoot = environment.sandboxRoot();
        UserDefaults::standard().setString("left over", "x");
        EXPECT_TRUE(kit::files::exists(UserDefaults::standard().filePath()));
    }
    EXPECT_FALSE(kit::files::exists(firstRoot));
    kit::testing::Environment environment;
    EXPECT_NE(environment.sandboxRoot(), firstRoot);
    EXPECT_FALSE(UserDefaults::standard().has("left over"));
}

}  // namespace
}  // namespace user_defaults_test
