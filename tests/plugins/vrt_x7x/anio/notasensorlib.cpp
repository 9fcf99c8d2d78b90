#include "notasensorlib.h"
