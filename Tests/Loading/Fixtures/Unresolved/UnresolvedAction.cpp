// Calls a function that no library has.
int missingFunction();

int callMissingFunction()
{
    return missingFunction();
}
