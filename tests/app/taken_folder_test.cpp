// A second game on a data folder another game holds plays from a copy of the save, and its
// analytics events stay in memory too: the other game holds analytics.db, and this one neither waits
// for it nor reports it as a fault.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "app/game_session.h"
#include "app/options.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/world.h"
#include "services/analytics_store.h"
#include "support/temp_dir.h"

namespace {

// Ends the holding process however the test leaves (a failed assertion returns early): a holder
// left pausing would keep ctest's output open and hang the run.
struct Holder {
    pid_t pid = -1;
    void End() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Holder() { End(); }
};

TEST(TakenFolder, TheCopysAnalyticsStayInMemoryWithoutAFaultLine) {
    test_support::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    Holder holder;
    holder.pid = fork();
    ASSERT_GE(holder.pid, 0);
    if (holder.pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // and a test that crashes takes it along
        close(ready[0]);
        engine::FolderLock lock(dir.Path());
        auto store = Analytics::AnalyticsStore::Open(dir.Path());
        const char ok = lock.GetState() == engine::FolderLock::State::Held &&
                                store->Record("design", {{"event", "holder"}})
                            ? 'h'
                            : 'x';
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    ASSERT_EQ(state, 'h');
    {
        engine::LogCapture log;
        AppOptions options;
        options.headless = false;  // a desktop game plays from the copy; a headless run stops
        options.dataDir = dir.Path();
        std::ostringstream err;
        auto session = GameSession::Load(options, err);
        ASSERT_TRUE(session) << err.str();
        engine::World world;
        world.SetScreenSize(1080, 1920);
        ASSERT_TRUE(session->Start(world, err)) << err.str();
        world.Step(1.0f / 60);
        for (const std::string& e : log.Errors()) EXPECT_EQ(e.find("analytics"), std::string::npos) << e;
    }
    holder.End();
    std::string error;
    auto events = Analytics::AnalyticsStore::ReadAll(dir.Path(), error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].fields["event"], "holder");
}

}  // namespace
