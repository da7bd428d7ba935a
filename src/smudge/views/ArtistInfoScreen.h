#pragma once

#include "display/FitArea.h"
#include "kestrel/navigation/ModalViewScreen.h"
#include "display/PointerBinding.h"

#include <cstdint>
#include <memory>
#include <string>

namespace smudge {

// A painter's own page: the painter's face and biography in the painter's colour. It rises over
// the painter screen, which keeps its picture beneath, and goes with the close button, a tap on
// the face or the back key.
class ArtistInfoScreen final : public kestrel::ModalViewScreen {
public:
    // The painters' biographies, as the painter screens hand them to their page.
    static const char* const CollageBiography;
    static const char* const SplatterBiography;
    static const char* const PosterBiography;
    static const char* const BloomBiography;
    static const char* const FreeBiography;

    // `name` is the painter's key ("Collage", "Splatter", "Poster", "Bloom"); in lower case it is
    // the frame label of the painter's face. `backgroundColor` is 0xRRGGBB.
    ArtistInfoScreen(std::string name, std::string description, std::uint32_t backgroundColor);

    std::string trackingName() const override { return name_ + " Info"; }

    void create() override;
    void dispose() override;

protected:
    void onNavigationToolbarAction(const std::string& itemId) override;

private:
    std::string name_;
    std::string description_;
    std::uint32_t backgroundColor_;
    std::shared_ptr<display::FitArea> area_;
    std::unique_ptr<display::PointerBinding> faceTap_;
};

}  // namespace smudge
