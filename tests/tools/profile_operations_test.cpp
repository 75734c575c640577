// The demo lender's basic information (3, 24) and avatar upload against the
// shipped data, and the client's profile screen against the stand-in server.

#include "profile_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "account/account_info_view_controller.h"
#include "app/app_delegate.h"
#include "avatar_upload.h"
#include "common/encrypt_des.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/window.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "screen/borrower_lines.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace profile_operations_test {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, std::string>;

constexpr const char* kDemoLender = "10086";

class ProfileOperationsTest : public ::testing::Test {
  protected:
    ProfileOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        ProfileOperations::install(registry_, data_);
    }

    Json call(const Values& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json info(const std::string& userId) { return call({{"OPT", "3"}, {"body", ""}, {"id", userId}}); }
    Json save(const Values& changes) {
        Values values{{"OPT", "24"},          {"userId", kDemoLender},
                      {"age", "40"},          {"sex", "2"},
                      {"higtestEdu", "7"},    {"registedPlaceCity", "330200"},
                      {"maritalStatus", "1"}, {"familyAddress", " 宁波市海曙区 1 号 "}};
        for (const auto& [key, value] : changes) values[key] = value;
        return call(values);
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(ProfileOperationsTest, TheDemoLendersProfileCarriesTheFormAndItsLists) {
    const Json reply = info(kDemoLender);
    ASSERT_EQ(reply["error"], "-1");
    EXPECT_EQ(reply["email"], "demo@example.com");  // the activation page's
    EXPECT_EQ(reply["sex"], "男");
    EXPECT_EQ(reply["registedPlacePro"], 110000);
    for (const char* list :
         {"provinceList", "cityList", "housesList", "carList", "maritalsList", "educationsList"}) {
        ASSERT_TRUE(reply[list].is_array() && !reply[list].empty()) << list;
        for (const auto& entry : reply[list]) {
            EXPECT_TRUE(entry["id"].is_number_integer() && entry["name"].is_string()) << list;
        }
    }
    // Every city's province is listed; 110000 has cities, one province has none.
    std::map<long long, int> citiesOf;
    for (const auto& province : reply["provinceList"]) citiesOf[province["id"].get<long long>()] = 0;
    for (const auto& city : reply["cityList"]) {
        ASSERT_TRUE(citiesOf.contains(city["province_id"].get<long long>())) << city.dump();
        ++citiesOf[city["province_id"].get<long long>()];
    }
    EXPECT_GT(citiesOf[110000], 1);
    EXPECT_EQ(std::count_if(citiesOf.begin(), citiesOf.end(), [](const auto& p) { return p.second == 0; }),
              1);

    for (const char* other : {"", "10087", "(null)"}) {
        EXPECT_EQ(info(other)["error"], ServiceReply::kRefused) << other;
    }
}

// Another user's facts (the borrowers behind the transfers on sale) come
// already masked, with the lists the client looks their codes up in; the
// client's borrower page makes its lines of them.
TEST_F(ProfileOperationsTest, ABorrowersFactsComeMaskedWithTheLists) {
    struct Case {
        const char* id;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"20001",
         {"真实姓名: 李***", "性别: 女", "年龄: 35", "身份证号: 330102********2046", "户口所在省份: 浙江省",
          "户口所在地: 杭州市", "最高学历: 本科", "婚姻情况: 已婚", "购房情况: 有房", "购车情况: 无车"}},
        // The age as text, a city no list holds.
        {"20002",
         {"真实姓名: 赵***", "性别: 男", "", "身份证号: 110105********0017", "户口所在省份: 北京市",
          "最高学历: 大专", "婚姻情况: 未婚", "购房情况: 无房", "购车情况: 有车"}},
        {"20003",
         {"", "", "", "", "户口所在省份: 上海市", "户口所在地: 浦东新区", "最高学历: 硕士", "婚姻情况: 离异",
          "购房情况: 有房", "购车情况: 有车"}},
    };
    for (const Case& c : cases) {
        const Json reply = info(c.id);
        ASSERT_EQ(reply["error"], "-1") << c.id;
        EXPECT_FALSE(reply.contains("email")) << c.id;
        EXPECT_EQ(mw::borrowerInfoLines(kit::Value(reply)), c.lines) << c.id;
    }
    // The demo lender's own reply is unchanged; an unknown id is refused.
    EXPECT_EQ(info(kDemoLender)["realName"], "王小明");
    EXPECT_EQ(info("20004")["error"], ServiceReply::kRefused);
}

TEST_F(ProfileOperationsTest, ASaveIsCheckedThenShownByTheNextLoad) {
    struct Case {
        Values changes;
        const char* refusal;
    };
    const std::vector<Case> refused{
        {{{"userId", "10087"}}, "请先登录"},
        {{{"userId", ""}}, "请先登录"},
        {{{"age", "17"}}, "请选择年龄"},
        {{{"age", "101"}}, "请选择年龄"},
        {{{"age", "x"}}, "请选择年龄"},
        {{{"sex", "3"}}, "请选择性别"},
        {{{"higtestEdu", "8"}}, "请选择文化程度"},
        {{{"maritalStatus", "-1"}}, "请选择婚姻情况"},
        {{{"registedPlaceCity", "110000"}}, "请选择户口所在地"},
        {{{"familyAddress", ""}}, "请填写详细地址"},
        {{{"familyAddress", " \t "}}, "请填写详细地址"},
    };
    for (const auto& c : refused) {
        const Json reply = save(c.changes);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.refusal;
        EXPECT_EQ(reply["msg"], c.refusal);
    }
    // Nothing of a refused save is kept.
    EXPECT_EQ(info(kDemoLender)["age"], 32);

    ASSERT_EQ(save({})["error"], "-1");
    Json reply = info(kDemoLender);
    EXPECT_EQ(reply["age"], 40);
    EXPECT_EQ(reply["sex"], "女");
    EXPECT_EQ(reply["higtestEdu"], 7);
    EXPECT_EQ(reply["maritalStatus"], 1);
    EXPECT_EQ(reply["registedPlaceCity"], 330200);
    EXPECT_EQ(reply["registedPlacePro"], 330000);  // the city's province
    EXPECT_EQ(reply["familyAddress"], " 宁波市海曙区 1 号 ");
    EXPECT_EQ(reply["email"], "demo@example.com");

    // 0 unsets.
    ASSERT_EQ(save({{"sex", "0"}, {"age", "0"}, {"registedPlaceCity", "0"}})["error"], "-1");
    reply = info(kDemoLender);
    EXPECT_TRUE(reply["sex"].is_null());
    EXPECT_EQ(reply["age"], 0);
    EXPECT_EQ(reply["registedPlacePro"], 0);
}

// ---- Over the wire

class AvatarUploadTest : public testing::StandInTestCase {
  protected:
    testing::Answer upload(const httplib::MultipartFormDataItems& items) {
        httplib::Client client("127.0.0.1", port());
        const auto result = client.Post(AvatarUpload::kUploadPath, items);
        testing::Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        answer.contentType = result->get_header_value("Content-Type");
        answer.body = result->body;
        answer.json = Json::parse(answer.body, nullptr, false);
        return answer;
    }
    int port() const { return std::stoi(address().substr(address().rfind(':') + 1)); }

    static std::string jpeg() {
        const auto picture = kit::Image::withBitmap({8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 180)});
        return picture->jpegData(0.5).value();
    }
    static httplib::MultipartFormDataItems form(const std::string& userId, const std::string& bytes,
                                                const std::string& type = "image/jpeg") {
        return {{"type", "1", "", ""},
                {"userId", userId, "", ""},
                {"imgFile", bytes, "20240701120000.jpg", type}};
    }
};

TEST_F(AvatarUploadTest, ADemoLendersJpegBecomesTheAvatarOfLaterLogins) {
    struct Case {
        const char* name;
        httplib::MultipartFormDataItems items;
        const char* refusal;
    };
    const std::vector<Case> refused{
        {"another user", form("10087", jpeg()), "请先登录"},
        {"no user", form("", jpeg()), "请先登录"},
        {"a PNG", form(kDemoLender, "\x89PNG\r\n\x1a\nrest", "image/png"), "只支持JPEG图片"},
        {"too big",
         form(kDemoLender,
              std::string("\xFF\xD8\xFF") + std::string(AvatarUpload::kMaxBytes, 'x') + "\xFF\xD9"),
         "图片不能超过2MB"},
        {"no file", {{"type", "1", "", ""}, {"userId", kDemoLender, "", ""}}, "请选择图片"},
    };
    for (const auto& c : refused) {
        const testing::Answer answer = upload(c.items);
        EXPECT_EQ(answer.status, 200) << c.name;
        EXPECT_EQ(answer.contentType, AvatarUpload::kContentType) << c.name;
        EXPECT_EQ(answer.json["error"], -8) << c.name;
        EXPECT_EQ(answer.json["msg"], c.refusal) << c.name;
    }

    const std::string bytes = jpeg();
    const testing::Answer answer = upload(form(kDemoLender, bytes));
    ASSERT_EQ(answer.json["error"], -1) << answer.body;
    EXPECT_TRUE(answer.json["error"].is_number_integer());
    EXPECT_EQ(answer.contentType, AvatarUpload::kContentType);
    const std::string filename = answer.json["filename"];
    EXPECT_TRUE(filename.starts_with("/uploads/")) << filename;

    const testing::Answer picture = get(filename);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/jpeg");
    EXPECT_EQ(picture.body, bytes);
    EXPECT_EQ(get("/uploads/none.jpg").status, 404);

    const Json login = call({{"OPT", "1"},
                             {"body", ""},
                             {"name", "demo"},
                             {"pwd", mw::encryptDES::encrypt3DES("demo1234", keys().cipherKey)},
                             {"userId", ""},
                             {"channelId", ""},
                             {"deviceType", "2"}})
                           .json;
    EXPECT_EQ(login["headImg"], filename);
}

// ---- The client's profile against the server

class ProfileScreenData : public testing::StandInTestCase {
  protected:
    ProfileScreenData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = kDemoLender;
        user->userName = "demo";
        user->isLogin = "1";
        app->userInfo = user;
        window->makeKeyAndVisible();
    }
    ~ProfileScreenData() override { kit::Application::shared().reset(); }

    std::shared_ptr<mw::AccountInfoViewController> open() {
        auto profile = kit::make<mw::AccountInfoViewController>();
        window->setRootViewController(kit::make<mw::BaseNavigationVC>(profile));
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return !profile->detailArr[0].empty(); }, 10.0));
        return profile;
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
};

TEST_F(ProfileScreenData, TheProfileShowsSavesAndShowsAgain) {
    auto profile = open();
    EXPECT_EQ(profile->detailArr, (std::vector<std::string>{"男", "32", "本科", "已婚", "北京市,朝阳区"}));
    EXPECT_EQ(profile->citysArr.front(), "东城区");
    EXPECT_EQ(profile->addressTextF->text(), "北京市朝阳区建国路88号");

    // A province without cities is offered too.
    const auto& provinces = profile->provinces.names;
    EXPECT_NE(std::find(provinces.begin(), provinces.end(), "澳门特别行政区"), provinces.end());

    profile->accountInfo.age = 45;
    profile->addressTextF->setText("北京市海淀区 2 号");
    profile->submitAccountInfo();
    kit::testing::Driver driver;
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return driver.banner().visible; }, 10.0));
    EXPECT_EQ(driver.banner().text, "保存成功");

    auto again = open();
    EXPECT_EQ(again->detailArr[1], "45");
    EXPECT_EQ(again->addressTextF->text(), "北京市海淀区 2 号");
}

TEST_F(ProfileScreenData, TheUploadedAvatarBecomesTheUsersAndIsServed) {
    auto profile = open();
    profile->saveImage(kit::Image::withBitmap({12, 12, std::vector<std::uint8_t>(12 * 12 * 4, 90)}));
    const auto user = mw::currentUser();
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return user->userImg.has_value(); }, 10.0));
    EXPECT_TRUE(user->userImg->starts_with(address() + "/uploads/")) << *user->userImg;
    const testing::Answer picture = get(user->userImg->substr(address().size()));
    EXPECT_EQ(picture.contentType, "image/jpeg");
    const auto decoded = kit::Image::withData(picture.body);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelWidth(), 12);
}

}  // namespace
}  // namespace profile_operations_test
}  // namespace standin
