// The run's quests are read once, from the levels folder's quests file and the language file.
#include "corvel/quests/quests_init.h"

#include "corvel/quests/quests.h"
#include "corvel/skins/skin.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra::corvel::quests {
namespace {

// Points the levels folder and the texts path at a temporary directory for one test and clears the
// quests that init keeps between calls. The reset on both sides is needed because init reads only
// once: without it a test would see the quests of the one before. A test can still write its files
// after making the scope, as long as it does so before its first call of init.
struct InitScope {
    InitScope()
    {
        reset_for_tests();
        application_config().set("levels/@dir", (dir / "levels").string());
        application_config().load_values();
        Skin::set_texts_path((dir / "en.xml").string());
    }
    ~InitScope()
    {
        reset_for_tests();
        Skin::set_texts_path(saved_texts);
    }
    platform::testing::TempDir dir;
    // The initialiser runs before the constructor's body, so this holds the path from before it
    // was replaced.
    std::string saved_texts = Skin::texts_path();
};

TEST(QuestsInit, ReadsTheQuestsOnceWithTheirTexts)
{
    InitScope scope;
    scope.dir.write("levels/dialogs.xml", "<quests><q><sub_quests><meet header=\"file\"/></sub_quests></q></quests>");
    scope.dir.write("en.xml", "<menu><dialogs><quests><q><sub_quests><meet header=\"Meeting\"/></sub_quests></q></quests></dialogs></menu>");
    SubQuest* meet = init("meet");
    ASSERT_NE(meet, nullptr);
    EXPECT_EQ(meet->header(), u"Meeting");
    EXPECT_EQ(init("nobody"), nullptr);

    scope.dir.write("levels/dialogs.xml", "<quests><q><sub_quests><later/></sub_quests></q></quests>");
    EXPECT_EQ(init("later"), nullptr);  // the file is not read again
    EXPECT_EQ(init("meet"), meet);
}

TEST(QuestsInit, WithoutTheMainQuestReportsAndNeverReadsAgain)
{
    InitScope scope;
    const kovra::testing::LogCapture log;
    EXPECT_EQ(init("meet"), nullptr);
    EXPECT_EQ(log.expectations("g_q"), 1);
    EXPECT_NE(log.text().find((scope.dir / "levels/dialogs.xml").string()), std::string::npos) << log.text();
    EXPECT_TRUE(initialised());
    // The failed first try counts as the one read, so a good file written later changes nothing
    // and the report isn't repeated.
    scope.dir.write("levels/dialogs.xml", "<quests><q><sub_quests><meet/></sub_quests></q></quests>");
    EXPECT_EQ(init("meet"), nullptr);
    EXPECT_EQ(log.expectations("g_q"), 1);
}

}  // namespace
}  // namespace kovra::corvel::quests
