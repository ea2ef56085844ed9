#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "server/storage/AccountStore.h"

namespace {

using fishserver::AccountStore;

TEST(AccountStoreTest, AccountsPersistAcrossReopeningTheFile) {
    const auto path =
        std::filesystem::temp_directory_path() / ("fish_accounts_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    uint32_t userId = 0;
    {
        AccountStore store;
        ASSERT_TRUE(store.open(path.string()));
        auto created = store.create("device-1", "ABCDEF0123456789ABCDEF0123456789", "玩家一", 1000);
        ASSERT_TRUE(created);
        userId = created->userId;
        EXPECT_TRUE(store.setGold(userId, 1234));
        EXPECT_TRUE(store.setPropertyCount(userId, 200, 3));
        EXPECT_TRUE(store.setDetail(userId, 3, "签名"));
        EXPECT_TRUE(store.setTaskStatus(userId, {2, 0, 10, false, false}));
    }
    AccountStore reopened;
    ASSERT_TRUE(reopened.open(path.string()));
    auto found = reopened.findByUin("device-1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->userId, userId);
    EXPECT_EQ(found->gold, 1234);
    EXPECT_EQ(found->nickname, "玩家一");
    EXPECT_EQ(found->gameId, userId + 100000);
    EXPECT_EQ(reopened.backpack(userId).at(200), 3u);
    EXPECT_EQ(reopened.details(userId).at(3), "签名");
    ASSERT_EQ(reopened.taskStatus(userId).size(), 1u);
    EXPECT_EQ(reopened.taskStatus(userId)[0].progress, 10u);
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
}

TEST(AccountStoreTest, TextIsBoundNotSpliced) {
    AccountStore store;
    ASSERT_TRUE(store.open(":memory:"));
    const std::string hostile = "x'); DROP TABLE accounts; --";
    ASSERT_TRUE(store.create(hostile, "D", hostile, 5));
    ASSERT_TRUE(store.create("plain", "D", "n", 5));
    EXPECT_TRUE(store.findByUin(hostile));
    EXPECT_TRUE(store.findByUin("plain"));
    EXPECT_FALSE(store.findByUin("x"));
    EXPECT_TRUE(store.nicknameTaken(hostile, 0));
}

TEST(AccountStoreTest, UinsAreUniqueAndUserIdsAscend) {
    AccountStore store;
    ASSERT_TRUE(store.open(":memory:"));
    auto a = store.create("a", "D", "n", 1);
    auto b = store.create("b", "D", "n", 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->userId, a->userId + 1);
    EXPECT_FALSE(store.create("a", "D", "n", 1));
}

}  // namespace
