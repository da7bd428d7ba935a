#pragma once

#include "smudge/views/artists/ArtistScreen.h"

#include <memory>
#include <optional>
#include <string>

namespace smudge {

class SplatterLayer;
class SplatterSounds;

// The Splatter painter: drip painting on a light beige canvas, in a colour picked from the one
// tool's palette. Lines follow the finger and drops splash around it while it is held. Painting
// stays off until the first colour is picked.
class SplatterScreen final : public ArtistScreen {
public:
    // The screens that open a Splatter picture find it here by name.
    static void registerScreen();

    // With the id of a saved Splatter picture, the screen reopens it.
    explicit SplatterScreen(std::optional<std::string> snapshotId = std::nullopt);
    ~SplatterScreen() override;

    void create() override;
    void dispose() override;

protected:
    void onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) override;
    std::vector<std::shared_ptr<Tool>> getTools() override;
    std::shared_ptr<display::MovieClip> getInfoButtonAsset() override;
    bool reopen(const Snapshot& picture, bool draft) override;

private:
    std::shared_ptr<SplatterLayer> drawingLayer_;
    std::unique_ptr<SplatterSounds> sounds_;
};

}  // namespace smudge
