#include "services/events_manager.h"
