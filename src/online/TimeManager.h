#pragma once
/// The game's one source of server time. The first TimeManager created becomes the shared instance and
/// survives every scene load; copies in scenes loaded later remove themselves. It asks the server clock
/// once when it starts, and again whenever a component runs a fetch of its own (the daily reward does),
/// and keeps the date and the time of day of the latest answer that had both. A request that fails (no
/// answer, or a status other than 200) leaves them as they were.

#include "platform/Result.h"
#include "platform/scene/Reflection.h"

#include <cstdint>
#include <string>

namespace orbit {

class TimeManager : public Behaviour {
public:
    /// The live instance, or nullptr before the first TimeManager is created. It belongs to the game
    /// that made it; it reads nullptr again once that instance is gone with its engine.
    static TimeManager* sharedInstance;

    ~TimeManager() override;

    void Awake() override;
    void Start() override;

    /// A fresh fetch of the server clock, not yet started; it ends once the answer has been taken in.
    Routine getTime();
    /// The latest date as a number that grows with the calendar (2024-05-01 gives 20240501); an error when
    /// the date text does not read as one.
    Result<std::int32_t> getCurrentDateNow() const;
    /// The time of day of the latest answer, "HH:MM:SS" as the server wrote it; empty before the first.
    const std::string& getCurrentTimeNow() const { return _currentTime; }
    /// Answers with a date and a time taken in so far; 0 while no server time has arrived in this run.
    std::uint64_t answersTaken() const { return answersTaken_; }

    static void Describe(TypeBuilder<TimeManager>& type);

private:
    std::string _url;         ///< the server clock's address; empty in the scene: the project's setting
    std::string _timeData;    ///< the raw body of the latest answer
    std::string _currentTime; ///< the time text of the latest answer with at least two parts
    std::string _currentDate; ///< the date text of that answer
    std::uint64_t answersTaken_ = 0;
};

} // namespace orbit
