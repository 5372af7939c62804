#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {

/// Writes pictures as an animated GIF that loops for ever, through giflib. The first frame is
/// written whole; each later one only as the box of pixels that differ from the frame before,
/// drawn over it (the pixels inside that do not change left transparent where that is smaller),
/// so a viewer shows every frame as it was given. One colour table serves every frame whose
/// changes its colours hold; a frame that needs others brings a table of its own.
class AnimatedGif {
public:
    /// How the frames were written.
    struct Written {
        /// Why the file could not be written; empty when it was.
        std::string error;
        /// Frames of more than 256 colours, which had to be reduced to 256.
        int quantisedFrames = 0;
    };

    /// Writes `frames` (24-bit pictures of one size, at least one; not kept) to `path`, each
    /// shown for `delayMilliseconds` (rounded to the GIF's hundredths of a second). A frame of at
    /// most 256 colours keeps them exactly, without dithering; one with more is reduced to 256 by
    /// giflib's quantiser. The file is written beside `path` and replaces it only when whole.
    static Written save(const std::vector<BITMAP*>& frames, int delayMilliseconds, const std::string& path);
    /// As above, frame i shown for `hundredths[i]` hundredths of a second (one entry per frame). A
    /// delay longer than a GIF's 65535 hundredths is written as the same picture several times.
    static Written save(const std::vector<BITMAP*>& frames, const std::vector<std::uint32_t>& hundredths,
                        const std::string& path);
};

} // namespace partsprite
