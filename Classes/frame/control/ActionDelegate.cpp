#include "frame/control/ActionDelegate.h"
