#pragma once

#include "contract/Services.h"

/// The host's rating device ("G_Cact"), on which the client rates the service after a proof.
class IRatingDevice : public IHostObject {
public:
    static constexpr const char* kName = "G_Cact";
    static constexpr int kBlockSize = 25;
    static constexpr int kLevelByte = 24; ///< of the block: the client's rating

    /// Starts a rating; the handle names it.
    virtual int Open() = 0;
    /// Waits up to `milliseconds` for the client. True when the block, of kBlockSize bytes, holds the rating.
    /// Raises when the device fails.
    virtual bool WaitForRating(int handle, char*& block, int milliseconds) = 0;
};
