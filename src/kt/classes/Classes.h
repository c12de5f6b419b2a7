#pragma once
// The component model in one include: persistent objects, components, lists, events, the
// registry of published properties and classes, and form streams.
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Component.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/GraphicsProperties.h"
#include "kt/classes/List.h"
#include "kt/classes/NotifyEvent.h"
#include "kt/classes/Persistent.h"
#include "kt/classes/PropAccess.h"
#include "kt/classes/Reader.h"
#include "kt/classes/Set.h"
#include "kt/classes/Writer.h"
