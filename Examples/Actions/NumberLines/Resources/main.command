#!/bin/sh
# The input comes on standard input, an item to a line, and each line printed is an item of the output. The
# parameters that Info.plist declares are environment variables. To fail, write why to standard error and exit with a
# status other than 0.
number=$start
while IFS= read -r line; do
    printf '%s%s%s\n' "$number" "$separator" "$line"
    number=$((number + 1))
done
