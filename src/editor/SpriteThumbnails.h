#pragma once

#include "editor/EditorDocument.h"
#include "editor/VariantPreview.h"
#include "platform/BitmapDeleter.h"

#include <allegro.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace partsprite {

/// Small pictures of sprites for the timeline: each sprite drawn as the program draws it, cut to
/// its slots' bounds and fitted into `size` x `size` pixels. Each is drawn once and kept until
/// `forget`, which the owner calls when the records, the catalogue or the sheets change, so that
/// a redraw of many frames costs a blit each. Drawn under the document's shown variant, if any,
/// whose recoloured pictures are kept across `forget` while the variant and the sheets stay.
class SpriteThumbnails {
public:
    static constexpr int size = 46;

    /// The picture of the sprite that id `id` finds in `document` (the last record of the id),
    /// drawn from `data` (the sheets, at the screen's depth; not kept); null for an id no record
    /// has, or when no bitmap can be made.
    BITMAP* of(const EditorDocument& document, DATAFILE* data, std::int32_t id);
    /// Drops every picture.
    void forget() { pictures.clear(); }
    /// Drops the variant's pictures too, for sheets that changed.
    void forgetVariant() { variantPictures.forget(); }

    /// The record that `id` finds, as the program's lookup finds it: the last with the id.
    static std::optional<std::size_t> recordOf(const EditorDocument& document, std::int32_t id);

private:
    using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

    Bitmap draw(const EditorDocument& document, DATAFILE* data, std::size_t record);

    std::map<std::int32_t, Bitmap> pictures;
    // The program's screen, on which a sprite is drawn before it is cut out.
    Bitmap screen;
    VariantPreview variantPictures;
};

} // namespace partsprite
