on run {input, parameters}
    set long to {}
    repeat with oneLine in input
        if isLong(oneLine) then copy oneLine to the end of long
    end repeat
    return long
end run

on isLong(oneLine)
    return (count of words of oneLine) > 10
end isLong
