/*
 * Hands out the single verification state kept with the loaded module.
 */
#include "verification/VerificationState.h"

#include "platform/ModuleObjects.h"

TVerificationState& Verification()
{
    return ModuleObject<TVerificationState>();
}
