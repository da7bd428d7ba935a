#pragma once

#include "display/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace display {

// A sprite with a timeline: numbered frames from 1, each showing its own list of children (the
// same child object may stand on several frames), optional labels and frame scripts. A playing
// clip on the stage advances one frame per stage frame and loops.
class MovieClip : public Sprite {
public:
    // Where a child stands on one frame, for children that move along the timeline.
    struct Placement {
        Matrix matrix;
        double alpha = 1;
    };
    struct Frame {
        std::vector<std::shared_ptr<DisplayObject>> children;
        std::string label;
        // Empty, or one entry per child: the child takes this transform and alpha on the frame.
        std::vector<Placement> placements;
    };

    MovieClip();
    ~MovieClip() override;

    // Replaces the timeline; the clip shows frame 1, stopped.
    void setFrames(std::vector<Frame> frames);
    int totalFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return currentFrame_; }
    // The label of the current frame, or of the last labelled frame before it ("" when none).
    std::string currentLabel() const;
    std::string currentFrameLabel() const;             // only the current frame's own label
    int frameOfLabel(const std::string& label) const;  // 0 when absent
    bool isPlaying() const { return playing_; }

    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void play();
    void stop();

    // Runs every time the clip enters that frame.
    void addFrameScript(int frame, std::function<void()> script);

    // Moves every playing clip on a stage one frame on; the stage calls this once per frame.
    static void advancePlayingClips(const Stage& stage);
    // Whether a clip on the stage plays.
    static bool anyPlayingOn(const Stage& stage);

private:
    void showFrame(int frame);
    void setPlaying(bool playing);
    std::vector<Frame> frames_;
    std::map<int, std::function<void()>> scripts_;
    int currentFrame_ = 1;
    bool playing_ = false;
};

}  // namespace display
