-- values and their parts
set x to {1, 2.5, "a \"b\"\n", true, missing value, {title:"a", size:3}}
set d to date "2014-05-14 09:30"
set t to (time of d) + 2 * hours
set {a, b} to {item 2 of x, items 2 thru 4 of x}
set w to every word of "one two three" whose length > 3
try
    error "no" number 42
on error message number n
    set x to x & message
end try
if a ≥ 2 and not (b contains 3) then set c to 7 div 2 mod 3 ^ 2
repeat 3 times
    set c to c + 1
end repeat
repeat while c < 10
    set c to c + 1
end repeat
(* a comment *) return |first name| of {|first name|:"x"} & (a as text)
