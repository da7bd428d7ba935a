#pragma once

#include <cstdint>

namespace smudge {

// Values the picture store, the gallery and the painter modes share.
struct Constants {
    static constexpr std::uint32_t CollageColor = 0xFF5865;
    static constexpr std::uint32_t SplatterColor = 0x9DD4A5;
    static constexpr std::uint32_t BloomColor = 0xBCBD72;
    static constexpr std::uint32_t PosterColor = 0xF97F53;
    static constexpr std::uint32_t FreeColor = 0x8FA8E8;
    // The paper the Splatter mode paints on; the others paint on white.
    static constexpr std::uint32_t SplatterPaperColor = 0xEAE4D6;

    static constexpr const char* CacheFolder = "cache";
    static constexpr const char* ThumbnailFolder = "thumbnails";
    static constexpr const char* ContentFolder = "contents";
    static constexpr const char* DraftFolder = "drafts";  // the unsaved pictures, beside the gallery
    static constexpr const char* SnapshotSummaryListKey = "snapshotSummaryList";

    static constexpr std::int32_t GalleryColumns = 4;
    static constexpr std::int32_t GalleryRows = 3;
    static constexpr std::int32_t GalleryMargin = 50;  // design pixels, scaled by the device
};

}  // namespace smudge
