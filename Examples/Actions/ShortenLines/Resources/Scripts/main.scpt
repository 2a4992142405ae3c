on run {input, parameters}
	set output to {}
	repeat with oneLine in input
		copy shortened(oneLine, maximumLength of parameters) to the end of the output
	end repeat
	return output
end run

-- The ellipsis counts as one of the characters.
on shortened(oneLine, limit)
	if the length of oneLine ≤ limit then return oneLine
	if limit < 2 then return "…"
	return text 1 thru (limit - 1) of oneLine & "…"
end shortened
