// Runs a piece of a test in a child process with a deadline, so that a fault that
// makes the code wait forever fails the test instead of hanging the suite.
#pragma once

#include <functional>

// The child's exit status (body's result, 0 to 255), or -1 when the child has not
// ended within `seconds` (it is then killed) or could not be started. Only the
// child runs `body`; it leaves through _exit, skipping the parent's clean-up.
int RunInChildWithin(int seconds, const std::function<int()>& body);
