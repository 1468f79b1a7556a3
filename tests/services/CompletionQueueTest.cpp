// Delivery of service answers: next frame, once, never to a removed requester, from any thread.

#include "ServiceProbes.h"
#include "fakes/FakeGameBackend.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace orbit::test {
namespace {

constexpr const char* kSessionScene = R"({"objects": [
    {"name": "Probe", "components": [{"type": "ServiceProbe", "request": "session"}]}]})";

class DeliveryTest : public ::testing::Test {
protected:
    Services& services() { return Services::of(fixture.engine()); }
    CompletionQueue& queue() { return services().queue(); }
    FakeGameBackend& backend() { return dynamic_cast<FakeGameBackend&>(services().backend()); }
    ServiceProbe& addProbe(const std::string& name) {
        return fixture.scene().createObject(name).addComponent<ServiceProbe>();
    }

    EngineFixture fixture;
};

TEST_F(DeliveryTest, AnswerToARequestMadeInStartArrivesAtTheNextFrameAndOnlyOnce) {
    backend().answerSession({true, "", 42, "guest-1", "pub-1"}); // kept for the request Start will make
    fixture.load("Session", kSessionScene);
    auto* probe = fixture.scene().findObjectOfType<ServiceProbe>();
    ASSERT_NE(probe, nullptr);

    fixture.frames(1); // Start asks; the kept answer is posted at once but must wait for the next frame
    EXPECT_EQ(probe->answers, 0);
    EXPECT_EQ(queue().size(), 1u);

    fixture.frames(1);
    EXPECT_EQ(probe->answers, 1);
    EXPECT_TRUE(probe->success);
    EXPECT_EQ(probe->playerId, 42);

    fixture.frames(5);
    EXPECT_EQ(probe->answers, 1);
    EXPECT_EQ(queue().size(), 0u);
}

/// Runs an action once, in its first Update: lets a test act in the middle of a frame, as game code does.
class InUpdate : public Behaviour {
public:
    std::function<void()> action;
    void Update() override {
        if (action) {
            std::exchange(action, {})();
        }
    }
};

struct RemovalCase {
    const char* name;
    void (*remove)(Scene& scene, ServiceProbe& requester);
    int expectedRuns;
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class RemovedRequesterTest : public DeliveryTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovedRequesterTest, HandlerRunsOnlyWhileTheRequesterExists) {
    ServiceProbe& requester = addProbe("Requester");
    ServiceProbe& bystander = addProbe("Bystander");
    int requesterRuns = 0;
    int bystanderRuns = 0;
    // In one frame's Update the answers are posted (as a worker or a fake would) and then the requester goes.
    fixture.scene().createObject("Hook").addComponent<InUpdate>().action = [&] {
        queue().post(requester, [&] { ++requesterRuns; });
        queue().post(bystander, [&] { ++bystanderRuns; });
        GetParam().remove(fixture.scene(), requester);
    };
    fixture.frames(3);

    EXPECT_EQ(requesterRuns, GetParam().expectedRuns);
    EXPECT_EQ(bystanderRuns, 1); // dropping one answer never takes others with it
}

INSTANTIATE_TEST_SUITE_P(
    Removals, RemovedRequesterTest,
    ::testing::Values(
        RemovalCase{"ComponentRemovedAtOnce", [](Scene& s, ServiceProbe& r) { s.destroyNow(r); }, 0},
        RemovalCase{"ComponentRemovedAtEndOfFrame", [](Scene& s, ServiceProbe& r) { s.destroy(r); }, 0},
        RemovalCase{"ObjectRemovedAtEndOfFrame", [](Scene& s, ServiceProbe& r) { s.destroy(r.gameObject()); },
                    0},
        RemovalCase{"ObjectRemovedAfterTheAnswer",
                    [](Scene& s, ServiceProbe& r) { s.destroy(r.gameObject(), 1.0f); }, 1},
        RemovalCase{"ObjectOnlyHidden", [](Scene&, ServiceProbe& r) { r.gameObject().setActive(false); }, 1}),
    [](const ::testing::TestParamInfo<RemovalCase>& param) { return std::string(param.param.name); });

TEST_F(DeliveryTest, ARequestRemovedBySceneLoadIsNeverAnswered) {
    fixture.load("Session", kSessionScene);
    fixture.frames(1);
    ASSERT_EQ(backend().waitingSessions(), 1u);
    fixture.load("Empty", R"({"objects": []})");
    EXPECT_EQ(backend().waitingSessions(), 0u); // the removed requester no longer counts as waiting

    backend().answerSession({true, "", 7, "", ""});
    EXPECT_EQ(queue().size(), 0u); // kept for the next session request rather than spent on a dead one
}

TEST_F(DeliveryTest, HandlersPostedWhileDrainingWaitForTheNextFrame) {
    ServiceProbe& probe = addProbe("Probe");
    std::vector<std::string> order;
    queue().post(probe, [&] {
        order.push_back("first");
        queue().post(probe, [&] { order.push_back("posted by first"); });
    });
    queue().post(probe, [&] { order.push_back("second"); });

    fixture.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    fixture.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST_F(DeliveryTest, UnguardedHandlersAlwaysRun) {
    int runs = 0;
    queue().post(DeliveryGuard::none(), [&] { ++runs; });
    fixture.frames(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(DeliveryTest, WorkerThreadsPostWhileTheGameThreadDrains) {
    ServiceProbe& probe = addProbe("Probe");
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    const DeliveryGuard guard = DeliveryGuard::of(probe); // made on the game thread, copied to the workers
    std::vector<std::vector<int>> seen(kThreads);         // touched by handlers only, so by the game thread
    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kPosts; ++i) {
                queue().post(guard, [&seen, t, i] { seen[t].push_back(i); });
            }
        });
    }
    std::size_t total = 0;
    while (total < static_cast<std::size_t>(kThreads * kPosts)) {
        fixture.frames(1);
        total = 0;
        for (const auto& list : seen) {
            total += list.size();
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    fixture.frames(1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts)) << "thread " << t;
        for (int i = 0; i < kPosts; ++i) {
            ASSERT_EQ(seen[t][i], i) << "thread " << t << " out of order";
        }
    }
}

/// Waits on a flag in a routine; the handler that sets it is guarded by another component.
class FlagWaiter : public Behaviour {
public:
    CompletionFlag flag;
    bool resumed = false;
    Routine Wait() {
        CompletionFlag local = flag;
        co_await local.wait();
        resumed = true;
    }
};

TEST_F(DeliveryTest, CompletionFlagOutlivesTheRoutineThatWaitedOnIt) {
    ServiceProbe& requester = addProbe("Requester");
    FlagWaiter& waiter = fixture.scene().createObject("Waiter").addComponent<FlagWaiter>();
    waiter.startRoutine(waiter.Wait());
    CompletionFlag done = waiter.flag;
    queue().post(requester, [done] { done.set(); }); // holds the flag by value, not the routine's local

    fixture.scene().destroyNow(waiter.gameObject()); // the routine and its frame go first
    fixture.frames(2);
    EXPECT_TRUE(done.done());
}

TEST_F(DeliveryTest, RoutineWaitingOnCompletionFlagResumesAfterTheHandler) {
    ServiceProbe& requester = addProbe("Requester");
    FlagWaiter& waiter = fixture.scene().createObject("Waiter").addComponent<FlagWaiter>();
    waiter.startRoutine(waiter.Wait());
    CompletionFlag done = waiter.flag;
    fixture.frames(2);
    EXPECT_FALSE(waiter.resumed);

    queue().post(requester, [done] { done.set(); });
    fixture.frames(1); // the handler runs at frame start, the routine's check later in the same frame
    EXPECT_TRUE(waiter.resumed);
}

} // namespace
} // namespace orbit::test
