-- wrk script: every request is a new, distinct game submission, encoded the
-- way the game encodes it. Each acknowledged submission's score (unique across
-- the run) is appended to ACKED_DIR/acked-<thread>.txt for the later check.
local alphabet = "ABCDEFGHJKLMNPQRSTUVWXY123456789"
-- thread_id is a global: setup() sets it in each thread's own state.
local counter, acked = 0, nil
local next_id = 0

function setup(thread)
  next_id = next_id + 1
  thread:set("thread_id", next_id)
end

local function encode(message)
  while #message % 5 ~= 0 do message = message .. "0" end
  local out = {}
  for i = 1, #message, 5 do
    local v = 0
    for k = 0, 4 do v = v * 256 + message:byte(i + k) end
    for s = 7, 0, -1 do
      local idx = math.floor(v / 2 ^ (5 * s)) % 32
      out[#out + 1] = alphabet:sub(idx + 1, idx + 1)
    end
  end
  return table.concat(out)
end

function init(args)
  local dir = os.getenv("ACKED_DIR")
  if dir then acked = io.open(dir .. "/acked-" .. thread_id .. ".txt", "a") end
  -- A different range of scores on every run against the same database.
  counter = tonumber(os.getenv("RUN_BASE") or "0")
end

function request()
  counter = counter + 1
  local score = thread_id * 100000000 + counter
  local message = "type=0|name=b" .. thread_id .. "_" .. counter .. "|score=" .. score .. "|key=X|p=|add=bench|z="
  return wrk.format("GET", "/cgi/version.pl?hs&prg=Orvanta&inf=" .. encode(message))
end

function response(status, headers, body)
  if status == 200 and acked then
    acked:write(body:match("stored (%-?%d+)"), "\n")
  end
end

function done(summary, latency, requests)
end
