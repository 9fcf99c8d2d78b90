/*
 * Holds KFunctor's out-of-line destructor, where the class's type information is emitted.
 */
#include "kfunctor.h"

KFunctor::~KFunctor() = default;
