#pragma once

#include "contract/Linkage.h"

// vornsec.dll, in the folder of the host's executable.

constexpr int kEncodedPasswordSize = 256;

/// Writes the form of `plain` that newer system nodes expect into a zeroed buffer of kEncodedPasswordSize.
LIBRARY_EXPORT void lib_zq_EncodeBkPwd(const char* plain, char* encoded);
