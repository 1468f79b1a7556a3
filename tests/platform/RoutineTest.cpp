// Timed routines as components use them: when each step runs relative to frames and game time, how
// routines wait on each other, and how they end with their owner.

#include "support/EngineFixture.h"
#include "support/Scripted.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using Trace = std::vector<std::string>;

/// Routine bodies that write "<frame>:<what>" lines to a trace the test owns.
class RoutineHost : public Behaviour {
public:
    // Not owned, and must be set before a body that writes notes is started, because note()
    // follows it unchecked.
    Trace* trace = nullptr;

    // The frame number is read when the note is written, so each line records the frame in which
    // that step really ran.
    void note(const std::string& what) const {
        trace->push_back(std::to_string(time().frameCount()) + ":" + what);
    }

    Routine waitSeconds(double seconds) {
        note("waits");
        co_await WaitForSeconds{seconds};
        note("resumes");
    }
    // The name is taken by value because the body outlives the call: a copy lives in the
    // coroutine, where a reference to a temporary would dangle after the first wait. The closing
    // note falls in the same frame as the last step.
    Routine nextFrames(int count, std::string name) {
        for (int i = 1; i <= count; ++i) {
            co_await NextFrame{};
            note(name + " step " + std::to_string(i));
        }
        note(name + " ends");
    }
    // The condition is moved into the awaited object, but whatever it captures by reference still
    // belongs to the test and must live until the wait ends.
    Routine waitUntil(std::function<bool()> condition) {
        co_await WaitUntil{std::move(condition)};
        note("condition met");
    }
    Routine parent(bool slowChild) {
        note("parent starts");
        if (slowChild) {
            co_await child();
        } else {
            co_await quickChild();
        }
        note("parent resumes");
    }
    Routine child() {
        note("child starts");
        co_await NextFrame{};
        note("child ends");
    }
    // The co_return is what makes this a coroutine at all; it ends in its first step without ever
    // suspending.
    Routine quickChild() {
        note("quick child runs");
        co_return;
    }
    Routine idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
        }
    }
    // The child waits for far more frames than its test runs, so "parent resumes" can appear in
    // the trace only if ending the child wrongly wakes its parent.
    Routine waitOnIdleChild() {
        co_await idle(1000);
        note("parent resumes");
    }
    Routine waitFor(RoutineHandle other) {
        co_await other;
        note("other ended");
    }
    // Writes before it waits, so the first note carries the frame in which the routine was
    // started, unlike nextFrames, which waits first.
    Routine tickForever(std::string name) {
        for (;;) {
            note(name);
            co_await NextFrame{};
        }
    }
    Routine childAfterAFrameThenTick() {
        co_await NextFrame{};
        co_await child();
        for (;;) {
            note("parent");
            co_await NextFrame{};
        }
    }
    // The component is destroyed while its own body is still running. From there on the body may
    // only reach the next wait; the last note would use the removed component and must never run.
    Routine removeOwnObjectThenWait() {
        note("removes its own object");
        scene().destroyNow(gameObject());
        co_await NextFrame{};
        note("runs after its object was removed");
    }
    // The notes on both sides of startRoutine show whether the new routine's first step runs
    // inside that call or later.
    Routine spawnNextFrame() {
        note("spawner");
        co_await NextFrame{};
        note("spawner resumes");
        startRoutine(tickForever("spawned"));
        note("spawner continues");
        co_await NextFrame{};
        note("spawner again");
    }
    // Waits a frame first, so the exception comes out while the engine resumes routines and not
    // out of startRoutine.
    Routine throwNextFrame() {
        co_await NextFrame{};
        throw std::runtime_error("tile data missing");
    }
    Routine secondsThenNote(double seconds, std::string name) {
        co_await WaitForSeconds{seconds};
        note(name);
    }
    Routine untilThenNote(std::function<bool()> condition, std::string name) {
        co_await WaitUntil{std::move(condition)};
        note(name);
    }
    Routine frameThenNote(std::string name) {
        co_await NextFrame{};
        note(name);
    }
    /// Stops every routine of another host when it resumes, then starts one there at once.
    Routine stopOtherAndRestart(RoutineHost& other) {
        // The other host is held by reference across this wait, so it has to be alive in the next
        // frame.
        co_await NextFrame{};
        other.stopAllRoutines();
        note("stopped the other");
        other.startRoutine(other.tickForever("restarted"));
    }
    /// Touches nothing of its component after its first step, only the counter it was given.
    Routine countFrames(int& frames) {
        for (;;) {
            co_await NextFrame{};
            // The counter is a reference into the test, which must keep it alive until the routine
            // has been stopped.
            ++frames;
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineHost& addHost(const std::string& name) {
        auto& host = world.scene().createObject(name).addComponent<RoutineHost>();
        host.trace = &trace;
        return host;
    }
    /// Starts a routine from an Update in frame `frame` (so it suspends inside a frame, as in the game).
    void startInUpdate(std::uint64_t frame, std::function<void()> start) {
        auto& starter = world.scene().createObject("Starter").addComponent<Scripted>();
        // The frame number and the action are captured by value because the lambda runs long after
        // this call has returned. It is called on every Update and acts in the one matching frame;
        // anything the action itself refers to must live until then.
        starter.onUpdate = [frame, start = std::move(start)](Scripted& self) {
            if (self.frame() == frame) {
                start();
            }
        };
    }

    EngineFixture world;
    Trace trace;
};

// No frame has run yet, hence the 0 in both notes. The nested child's first step also happens
// inside the same call.
TEST_F(RoutineTest, FirstStepRunsAtOnceInsideStartRoutine) {
    RoutineHost& host = addHost("Host");
    host.startRoutine(host.parent(true));
    EXPECT_EQ(trace, (Trace{"0:parent starts", "0:child starts"}));
}

struct SecondsCase {
    float frameSeconds;
    double wait;
    int framesLater; ///< the routine resumes this many frames after the one it suspended in
};

void PrintTo(const SecondsCase& c, std::ostream* os) {
    *os << c.wait << " s with " << c.frameSeconds << " s frames";
}

class WaitForSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitForSecondsTest, ResumesOnTheFirstFrameAtOrAfterTheWaitInGameTime) {
    const SecondsCase c = GetParam();
    RoutineHost& host = addHost("Host");
    double suspendedAt = 0;
    // The start time is read in the same Update that starts the wait, so it is the game time the
    // wait is measured from.
    startInUpdate(1, [&] {
        suspendedAt = world.engine().time().time();
        host.startRoutine(host.waitSeconds(c.wait));
    });
    double resumedAt = -1;
    double frameBefore = -1;
    // Runs up to three frames past the expected one, so a late resume is reported with its real
    // frame number while a routine that never resumes still ends the loop.
    for (int frame = 1; frame <= c.framesLater + 3 && resumedAt < 0; ++frame) {
        const double before = world.engine().time().time();
        world.engine().frame(c.frameSeconds);
        // Two lines mean that "waits" has been followed by "resumes", so this frame's time is the
        // resume time and the time before it belongs to the last frame that still waited.
        if (trace.size() == 2) {
            resumedAt = world.engine().time().time();
            frameBefore = before;
        }
    }
    EXPECT_EQ(trace, (Trace{"1:waits", std::to_string(1 + c.framesLater) + ":resumes"}));
    EXPECT_GE(resumedAt, suspendedAt + c.wait);
    // Skipped when one frame is expected: with a wait of zero, the frame before is the one it
    // suspended in, and its time equals the due time instead of being less.
    if (c.framesLater > 1) {
        EXPECT_LT(frameBefore, suspendedAt + c.wait) << "it should have resumed a frame earlier";
    }
}

// As a float, 1/60 rounds slightly up, so six frames add up to just over 0.1 s and the wait ends
// on the sixth, not the seventh. With 1 s stalls, one frame gives 0.33 s and two give 0.67 s, the
// first to reach 0.5 s.
INSTANTIATE_TEST_SUITE_P(Waits, WaitForSecondsTest,
                         ::testing::Values(SecondsCase{1.0f / 60.0f, 0.1, 6},
                                           SecondsCase{1.0f / 60.0f, 0.05, 3},
                                           SecondsCase{1.0f / 60.0f, 0.25, 15},
                                           // A zero wait still never resumes in the frame it suspended.
                                           SecondsCase{1.0f / 60.0f, 0.0, 1},
                                           // Game time, not wall time: each 1 s stall counts as 1/3 s.
                                           SecondsCase{1.0f, 0.5, 2}));

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    RoutineHost& host = addHost("Host");
    // The wait begins inside frame 1, whose routine phase is still to come, yet the first step
    // must fall in frame 2.
    startInUpdate(1, [&] { host.startRoutine(host.nextFrames(3, "r")); });
    world.frames(5);
    EXPECT_EQ(trace, (Trace{"2:r step 1", "3:r step 2", "4:r step 3", "4:r ends"}));
}

TEST_F(RoutineTest, WaitUntilChecksItsConditionOncePerFrameFromTheNextFrameOn) {
    RoutineHost& host = addHost("Host");
    int checks = 0;
    bool ready = false;
    startInUpdate(1, [&] {
        host.startRoutine(host.waitUntil([&] {
            ++checks;
            return ready;
        }));
    });
    world.frames(1);
    EXPECT_EQ(checks, 0) << "checked in the frame it suspended";
    // Frames 2 to 5 make one check each, giving four. The fifth check, in frame 6, finds the
    // condition true and ends the wait, so frames 7 and 8 add none.
    world.frames(4);
    EXPECT_EQ(checks, 4);
    EXPECT_TRUE(trace.empty());
    ready = true;
    world.frames(3);
    EXPECT_EQ(checks, 5);
    EXPECT_EQ(trace, (Trace{"6:condition met"}));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndItsParentResumesInTheFrameItEnds) {
    struct Case {
        bool slowChild;
        Trace expected;
    };
    for (const Case& c :
         {Case{true, {"1:parent starts", "1:child starts", "2:child ends", "2:parent resumes"}},
          Case{false, {"1:parent starts", "1:quick child runs", "1:parent resumes"}}}) {
        SCOPED_TRACE(c.slowChild ? "child waits a frame" : "child ends in its first step");
        EngineFixture fresh;
        Trace local;
        auto& host = fresh.scene().createObject("Host").addComponent<RoutineHost>();
        host.trace = &local;
        // One frame is run first so that the notes start at frame 1, and the routine is then
        // started between frames.
        fresh.frames(1);
        const RoutineHandle handle = host.startRoutine(host.parent(c.slowChild));
        // When the child ends in its first step, the whole chain finishes inside startRoutine and
        // the handle is already ended on return.
        EXPECT_EQ(handle.running(), c.slowChild);
        fresh.frames(3);
        EXPECT_EQ(local, c.expected);
        EXPECT_FALSE(handle.running());
        EXPECT_EQ(fresh.engine().routines().activeCount(), 0u);
    }
}

TEST_F(RoutineTest, AwaitingAHandleResumesWhenThatRoutineEnds) {
    RoutineHost& worker = addHost("Worker");
    RoutineHost& watcher = addHost("Watcher");
    // Started before any frame, so the first step comes in frame 1. The watcher must resume in
    // frame 2, right after the worker's last note and not a frame later.
    const RoutineHandle work = worker.startRoutine(worker.nextFrames(2, "work"));
    watcher.startRoutine(watcher.waitFor(work));
    world.frames(4);
    EXPECT_EQ(trace, (Trace{"1:work step 1", "2:work step 2", "2:work ends", "2:other ended"}));

    // A routine that has already ended lets the waiter go on at once.
    trace.clear();
    // Four frames have passed and none is run after this call, so the note can only come from
    // inside startRoutine.
    watcher.startRoutine(watcher.waitFor(work));
    EXPECT_EQ(trace, (Trace{"4:other ended"}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirOwnerIsRemoved) {
    struct Case {
        const char* name;
        std::function<void(Scene&, RoutineHost&)> remove; ///< run in frame 3's Update
        Trace expected;
    };
    // The ticker starts after frame 1 and notes at once, then again in frame 2. The removal comes
    // in frame 3's Update, before the routine phase, so a third tick appears only if the removal
    // is deferred.
    const Trace throughFrame2 = {"1:tick", "2:tick"};
    const std::vector<Case> cases = {
        {"object destroy(): the routine phase of that frame still runs",
         [](Scene& s, RoutineHost& h) { s.destroy(h.gameObject()); },
         {"1:tick", "2:tick", "3:tick"}},
        {"object destroyNow: ends at once", [](Scene& s, RoutineHost& h) { s.destroyNow(h.gameObject()); },
         throughFrame2},
        {"component destroyNow", [](Scene& s, RoutineHost& h) { s.destroyNow(h); }, throughFrame2},
        {"parent object destroyNow",
         [](Scene& s, RoutineHost& h) { s.destroyNow(h.transform().parent()->gameObject()); }, throughFrame2},
        {"stopAllRoutines", [](Scene&, RoutineHost& h) { h.stopAllRoutines(); }, throughFrame2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture fresh;
        Trace local;
        GameObject& parent = fresh.scene().createObject("Parent");
        auto& host = fresh.scene().createObject("Host", &parent.transform()).addComponent<RoutineHost>();
        host.trace = &local;
        // Free two slots, so the child below lands in a lower slot than its parent and is ended first.
        host.startRoutine(host.idle(1));
        // Both idle routines end in frame 1, which frees their slots before the waiting pair is
        // started.
        host.startRoutine(host.idle(1));
        fresh.frames(1);
        // A parent waiting on its child: both end with the owner, and the child's end must not wake the
        // parent for one more step.
        const RoutineHandle waiting = host.startRoutine(host.waitOnIdleChild());
        const RoutineHandle ticker = host.startRoutine(host.tickForever("tick"));
        auto& remover = fresh.scene().createObject("Remover").addComponent<Scripted>();
        remover.onUpdate = [&](Scripted& self) {
            if (self.frame() == 3) {
                c.remove(fresh.scene(), host);
            }
        };
        fresh.frames(5);
        EXPECT_EQ(local, c.expected);
        EXPECT_FALSE(ticker.running());
        EXPECT_FALSE(waiting.running());
        // The nested child has no handle here, so the count is what shows that it ended along with
        // its parent.
        EXPECT_EQ(fresh.engine().routines().activeCount(), 0u);
    }
}

TEST_F(RoutineTest, RoutineThatRemovesItsOwnObjectEndsQuietly) {
    RoutineHost& host = addHost("Host");
    // Taken while the object still exists, because the host reference must not be used after the
    // removal. The Ref then shows that the object is gone.
    const Ref<GameObject> object = host.gameObject().ref();
    startInUpdate(2, [&] { host.startRoutine(host.removeOwnObjectThenWait()); });
    world.frames(4);
    EXPECT_EQ(trace, (Trace{"2:removes its own object"}));
    EXPECT_FALSE(object);
    EXPECT_EQ(world.engine().routines().activeCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedOnAnotherComponentLivesAsLongAsThatComponent) {
    RoutineHost& maker = addHost("Maker");
    RoutineHost& runner = addHost("Runner");
    int frames = 0;
    // The body belongs to Maker but never touches it after its first step, so it may outlive it.
    const RoutineHandle handle = runner.startRoutine(maker.countFrames(frames));
    world.frames(2);
    world.scene().destroyNow(maker.gameObject());
    world.frames(3);
    // Two frames before Maker is removed and three after it: the routine's life follows Runner, on
    // which it was started, and not the component whose method made it.
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(handle.running());

    world.scene().destroyNow(runner.gameObject());
    world.frames(2);
    EXPECT_EQ(frames, 5);
    EXPECT_FALSE(handle.running());
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    RoutineHost& host = addHost("Host");
    const RoutineHandle failing = host.startRoutine(host.throwNextFrame());
    const RoutineHandle healthy = host.startRoutine(host.tickForever("tick"));
    world.frames(3);
    EXPECT_FALSE(failing.running());
    EXPECT_TRUE(healthy.running());
    EXPECT_TRUE(world.engine().log().contains("Routine ended by an exception: tile data missing"));
    // The healthy routine notes once at its start and once in each of three frames, so the failure
    // beside it cost it no step.
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(RoutineTest, HandlesOfEndedRoutinesStayEndedWhenTheirSlotIsReused) {
    RoutineHost& host = addHost("Host");
    const RoutineHandle first = host.startRoutine(host.nextFrames(1, "first"));
    world.frames(2);
    ASSERT_FALSE(first.running());
    const RoutineHandle second = host.startRoutine(host.tickForever("second"));
    // Both handles now point at the same slot, so the index alone cannot tell them apart; the old
    // one must still report that it has ended.
    EXPECT_EQ(second.id().index, first.id().index) << "the test expects the freed slot to be reused";
    EXPECT_TRUE(second.running());
    EXPECT_FALSE(first.running());
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderEvenInReusedSlots) {
    RoutineHost& host = addHost("Host");
    const RoutineHandle a = host.startRoutine(host.nextFrames(1, "a"));
    host.startRoutine(host.tickForever("b"));
    world.frames(1);
    ASSERT_FALSE(a.running());
    // This routine takes the slot freed by the first one. Resuming in slot order could then put it
    // ahead of "b", which was started earlier.
    host.startRoutine(host.tickForever("c"));
    // Drops the notes made while starting, so what remains is the order within frame 2 alone.
    trace.clear();
    world.frames(1);
    EXPECT_EQ(trace, (Trace{"2:b", "2:c"}));
}

TEST_F(RoutineTest, RoutineStartedInTheRoutinePhaseRunsAtOnceAndJoinsTheEndOfTheOrder) {
    RoutineHost& host = addHost("Host");
    host.startRoutine(host.spawnNextFrame());
    host.startRoutine(host.tickForever("later"));
    // In frame 1 the spawned routine notes once, inside startRoutine, and is not resumed again in
    // that phase. From frame 2 on it comes after "later", which was started before it.
    world.frames(2);
    EXPECT_EQ(trace, (Trace{"0:spawner", "0:later", "1:spawner resumes", "1:spawned", "1:spawner continues",
                            "1:later", "2:spawner again", "2:later", "2:spawned"}));
}

TEST_F(RoutineTest, AParentWokenLateInTheRoutinePhaseKeepsItsPlaceInTheStartOrder) {
    // In frame 2 the child ends after "later" has already queued for frame 3; the parent, started before
    // "later", still comes first in frame 3.
    RoutineHost& host = addHost("Host");
    // This routine first waits a frame and then waits on a child that ends in frame 2, so its
    // parent is woken in the middle of that frame's routine phase.
    host.startRoutine(host.childAfterAFrameThenTick());
    host.startRoutine(host.tickForever("later"));
    world.frames(3);
    EXPECT_EQ(trace, (Trace{"0:later", "1:child starts", "1:later", "2:later", "2:child ends", "2:parent",
                            "3:parent", "3:later"}));
}

TEST_F(RoutineTest, RoutinesDueTogetherResumeInStartOrderWhateverTheyWaitedFor) {
    RoutineHost& host = addHost("Host");
    bool ready = false;
    // Started in this order; all are due in frame 6 though they waited for different things and times.
    host.startRoutine(host.secondsThenNote(0.09, "a: long wait"));
    host.startRoutine(host.untilThenNote([&] { return ready; }, "b: condition"));
    host.startRoutine(host.secondsThenNote(0.02, "c: short wait"));
    startInUpdate(5, [&] { host.startRoutine(host.frameThenNote("d: next frame")); });
    // Update runs before the routine phase, so the condition is already true when it is checked in
    // that same frame.
    startInUpdate(6, [&] { ready = true; });
    world.frames(1, 0.001f);
    world.frames(4, 0.001f);
    EXPECT_TRUE(trace.empty());
    // Five frames of 0.001 s leave game time at 0.005 s, short of both timed waits. This one adds
    // 0.1 s and reaches about 0.105 s, past 0.02 and 0.09 together.
    world.frames(1, 0.1f);
    // One more frame shows that none of the four resumes a second time.
    world.frames(1, 0.001f);
    EXPECT_EQ(trace, (Trace{"6:a: long wait", "6:b: condition", "6:c: short wait", "6:d: next frame"}));
}

TEST_F(RoutineTest, ARoutineStoppedWhileItWaitsLeavesNothingBehindForTheRoutineInItsSlot) {
    // The stopper runs first in the routine phase, ends the waiting ticker before the phase reaches it, and
    // starts a new routine, which takes the freed slot: only the new one runs, once per frame.
    RoutineHost& stopper = addHost("Stopper");
    RoutineHost& other = addHost("Other");
    stopper.startRoutine(stopper.stopOtherAndRestart(other));
    const RoutineHandle old = other.startRoutine(other.tickForever("old"));
    world.frames(3);
    EXPECT_FALSE(old.running());
    EXPECT_EQ(trace, (Trace{"0:old", "1:stopped the other", "1:restarted", "2:restarted", "3:restarted"}));
    // The stopper has finished and the old ticker was stopped, so the restarted routine is the one
    // left; a higher count would mean a leftover entry.
    EXPECT_EQ(world.engine().routines().activeCount(), 1u);
}

TEST_F(RoutineTest, ARoutineStoppedWhileItWaitsForTimeOrAConditionNeverResumes) {
    RoutineHost& host = addHost("Host");
    RoutineHost& next = addHost("Next");
    host.startRoutine(host.secondsThenNote(0.05, "timed"));
    // The condition is true from the start, so a wait that survived the stop would add its note in
    // frame 1.
    host.startRoutine(host.untilThenNote([] { return true; }, "condition"));
    host.stopAllRoutines();
    // New routines take the freed slots before the old waits would have been due.
    next.startRoutine(next.nextFrames(6, "next"));
    world.frames(6);
    EXPECT_EQ(trace, (Trace{"1:next step 1", "2:next step 2", "3:next step 3", "4:next step 4",
                            "5:next step 5", "6:next step 6", "6:next ends"}));
}

} // namespace
} // namespace orbit::test
