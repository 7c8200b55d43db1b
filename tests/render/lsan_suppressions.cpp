// The GL driver's own end-of-process allocations are not leaks of these tests.
#include "platform/desktop/driver_leak_suppressions.h"
