-- wrk script: POSTs $BODY to the path given on the command line, rotating through the
-- session tokens in $TOKENS (comma-separated) so the load spreads over many players.
-- A "%d" or "%015X" in $BODY becomes a running number from 1 to 1000 (device ids,
-- changing scores, seeded player ids).
local body = os.getenv("BODY") or "{}"
local tokens = {}
for token in string.gmatch(os.getenv("TOKENS") or "", "[^,]+") do tokens[#tokens + 1] = token end
local counter = 0

request = function()
  counter = counter + 1
  local headers = { ["Content-Type"] = "application/json" }
  if #tokens > 0 then headers["Authorization"] = "Bearer " .. tokens[counter % #tokens + 1] end
  local text = body
  if string.find(body, "%%") then text = string.format(body, counter % 1000 + 1) end
  return wrk.format("POST", nil, headers, text)
end
