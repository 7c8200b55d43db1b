// The stage's analytics and attribution hooks. Empty for now: the events it sends land with the
// analytics service.
#pragma once

#include "engine/behaviour.h"

class EventsManager : public engine::Behaviour {};
