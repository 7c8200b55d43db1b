// A SIGKILL in the middle of the money count-up: the child counts a reward up on the performance
// tab, reports every amount the screen is shown and waits for the parent before its next frame;
// the parent kills it partway. After a restart the stored money is the whole reward, so no amount
// the player saw is lost.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/storage.h"
#include "engine/world.h"
#include "persistence/player_account.h"
#include "support/temp_dir.h"
#include "ui/results/u_your_performance.h"

namespace {

constexpr int kCrashStartMoney = 1000;
constexpr int kCrashReward = 600;

[[noreturn]] void CountUpInChild(const std::string& dir, int report, int resume) {
    engine::Storage::Open(dir);
    {
        PlayerAccount account;
        engine::World world;
        engine::FixedStepDriver drive(world, 1.0f / 60.0f);
        auto& tab = world.CreateObject("PerformanceTab").AddComponent<UYourPerformance>();
        tab.playerAccount = &account;
        account.Money().OnCurrencyAmountChangedEvent().AddListener([report, resume](int shown, int, int) {
            char go = 0;
            if (write(report, &shown, sizeof shown) != sizeof shown || read(resume, &go, 1) != 1) _exit(4);
        });
        tab.GetRewardAndProcessNext(kCrashReward);
        for (int i = 0; i < 600; ++i) drive.Frames(1);
    }
    _exit(0);  // the parent kills us before this
}

TEST(MoneyCountUp, ASigkillDuringTheCountUpLosesNothingShown) {
    test_support::TempDir dir;
    engine::Storage::Open(dir.Path());
    engine::Storage::Settings().SetInt(PlayerAccount::kMoneyKey, kCrashStartMoney);
    engine::Storage::Close();
    int report[2], resume[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(resume), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(report[0]);
        close(resume[1]);
        CountUpInChild(dir.Path(), report[1], resume[0]);
    }
    close(report[1]);
    close(resume[0]);
    int shown = 0, highest = 0, count = 0;
    while (count < 20 && read(report[0], &shown, sizeof shown) == sizeof shown) {
        highest = std::max(highest, shown);
        ++count;
        if (count < 20 && write(resume[1], "g", 1) != 1) break;
    }
    kill(pid, SIGKILL);  // while the child waits inside its 20th frame of the count-up
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(report[0]);
    close(resume[1]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(count, 20);
    EXPECT_GT(highest, kCrashStartMoney) << "the screen was counting";
    EXPECT_LT(highest, kCrashStartMoney + kCrashReward) << "killed before the count ended";

    engine::Storage::Open(dir.Path());
    {
        PlayerAccount account;
        EXPECT_EQ(account.Money().CurrentAmount(), kCrashStartMoney + kCrashReward);
    }
    engine::Storage::Close();
}

}  // namespace
