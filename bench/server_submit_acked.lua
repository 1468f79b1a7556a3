-- wrk script: score submissions to leaderboard 9904 like server_submit.lua, and every acknowledged answer
-- (200) written down as "player best" to a file per thread (the prefix given after the token file), so the
-- bench can hold the database's best scores against what the servers acknowledged.
local counter = 0
local tokens = {}
local next_thread = 0
local acked = nil

function setup(thread)
  thread:set("thread_number", next_thread)
  next_thread = next_thread + 1
end

function init(args)
  for line in io.lines(args[1]) do
    tokens[#tokens + 1] = line
  end
  math.randomseed(2000 + thread_number)
  counter = thread_number * 7919
  acked = io.open(args[2] .. "-" .. thread_number .. ".txt", "w")
  acked:setvbuf("line")
end

function request()
  counter = counter + 1
  local token = tokens[counter % #tokens + 1]
  local body = string.format('{"score":%d,"member_id":""}', math.random(0, 1000000))
  return wrk.format("POST", "/v1/leaderboards/9904/scores",
    { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }, body)
end

function response(status, headers, body)
  if status == 200 then
    local member = string.match(body, '"member_id":"(%d+)"')
    local score = string.match(body, '"score":(%d+)')
    if member and score then
      acked:write(member, " ", score, "\n")
    end
  end
end
