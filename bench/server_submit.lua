-- wrk script: score submissions to leaderboard 9904, spread over the sessions whose tokens are listed in
-- the file given after "--", one per line; scores are random, so players move all over the board.
local counter = 0
local tokens = {}
local next_thread = 0

function setup(thread)
  thread:set("thread_number", next_thread)
  next_thread = next_thread + 1
end

function init(args)
  for line in io.lines(args[1]) do
    tokens[#tokens + 1] = line
  end
  math.randomseed(1000 + thread_number)
  counter = thread_number * 7919
end

function request()
  counter = counter + 1
  local token = tokens[counter % #tokens + 1]
  local body = string.format('{"score":%d,"member_id":""}', math.random(0, 1000000))
  return wrk.format("POST", "/v1/leaderboards/9904/scores",
    { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }, body)
end
