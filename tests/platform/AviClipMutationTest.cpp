/*
 * Feeds damaged copies of the station's clip to AviClip::Parse and accepts either a refusal or
 * frames whose timing and memory stay within limits tied to the file.
 */
#include "platform/AviClip.h"
#include "support/Mutator.h"
#include "support/Testing.h"

namespace {

TEST(DamagedAviClip, IsShownOrRefusedAndNeverOutgrowsTheFile)
{
    const QByteArray clip = ReadFile(QT_TESTCASE_SOURCEDIR "/../standin/station/Wait.avi");
    ASSERT_TRUE(AviClip::Parse(clip));
    int shown = 0;
    ForEachMutant(clip, 1, 2000, [&](const QByteArray& mutant) {
        const std::optional<AviClip> read = AviClip::Parse(mutant);
        if (!read)
            return;
        ++shown;
        EXPECT_GE(read->millisecondsPerFrame, 10);
        EXPECT_LE(read->millisecondsPerFrame, 10000);
        ASSERT_FALSE(read->frames.isEmpty());
        // A frame that repeats the one before shares its pixels; each new one needs its bytes in the file.
        qsizetype pixels = 0;
        const uchar* last = nullptr;
        for (const QImage& frame : read->frames) {
            EXPECT_FALSE(frame.isNull());
            // Copies of a QImage share one buffer, so an equal address means a repeated frame that
            // costs no further memory.
            if (frame.constBits() != last)
                pixels += frame.sizeInBytes();
            last = frame.constBits();
        }
        EXPECT_LE(pixels, 2 * mutant.size());
    });
    // Without this, a parser that refused every mutant would pass.
    EXPECT_GT(shown, 0) << "no damage is harmless enough to show";
}

} // namespace
