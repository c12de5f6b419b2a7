#pragma once
// The component model in one include: persistent objects, components, lists, events, the
// registry of published properties and classes, and form streams.
#include "classes/ClassBuilder.h"
#include "classes/Component.h"
#include "classes/Exceptions.h"
#include "classes/GraphicsProperties.h"
#include "classes/List.h"
#include "classes/NotifyEvent.h"
#include "classes/Persistent.h"
#include "classes/PropAccess.h"
#include "classes/Reader.h"
#include "classes/Set.h"
#include "classes/Writer.h"
