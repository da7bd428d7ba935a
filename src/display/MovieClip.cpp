/*
 * Shows timeline frames by swapping a clip's children, and steps playing clips through one shared
 * list. Jumps and steps alike go through showFrame, which changes the children, applies
 * placements, then runs the frame's script. Starting a clip adds it to the list; stopping only
 * clears its flag, and the next advance drops the stale entry.
 */
#include "display/MovieClip.h"

#include "display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace display {
namespace {
// Clips that are playing, wherever they are; the stage advances those it holds.
std::vector<std::weak_ptr<MovieClip>>& playingClips() {
    // Weak entries keep no clip alive. A clip stopped and restarted between two advances stands
    // here twice until advancePlayingClips removes duplicates.
    static std::vector<std::weak_ptr<MovieClip>> clips;
    return clips;
}
}  // namespace

MovieClip::MovieClip() = default;
MovieClip::~MovieClip() = default;

void MovieClip::setFrames(std::vector<Frame> frames) {
    frames_ = std::move(frames);
    // Frame 0 matches no real frame, so showFrame(1) cannot return early as if the new frame 1
    // were already shown.
    currentFrame_ = 0;
    showFrame(1);
    setPlaying(false);
}

std::string MovieClip::currentLabel() const {
    for (int f = currentFrame_; f >= 1; --f) {
        // The upper bound matters for an empty timeline, where the current frame is 1 but there is
        // no entry to read.
        if (f <= totalFrames() && !frames_[f - 1].label.empty()) return frames_[f - 1].label;
    }
    return {};
}

std::string MovieClip::currentFrameLabel() const {
    if (currentFrame_ < 1 || currentFrame_ > totalFrames()) return {};
    return frames_[currentFrame_ - 1].label;
}

int MovieClip::frameOfLabel(const std::string& label) const {
    for (int i = 0; i < totalFrames(); ++i)
        if (frames_[i].label == label) return i + 1;
    return 0;
}

void MovieClip::gotoAndStop(int frame) {
    setPlaying(false);
    showFrame(frame);
}

void MovieClip::gotoAndStop(const std::string& label) {
    int f = frameOfLabel(label);
    if (!f) throw std::invalid_argument("Frame label " + label + " not found in scene.");
    gotoAndStop(f);
}

void MovieClip::gotoAndPlay(int frame) {
    // Set before the frame is shown, so that a stop() in the frame's script has the last word.
    setPlaying(true);
    showFrame(frame);
}

void MovieClip::gotoAndPlay(const std::string& label) {
    int f = frameOfLabel(label);
    if (!f) throw std::invalid_argument("Frame label " + label + " not found in scene.");
    gotoAndPlay(f);
}

void MovieClip::play() { setPlaying(totalFrames() > 1); }
void MovieClip::stop() { setPlaying(false); }

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (script)
        scripts_[frame] = std::move(script);
    else
        scripts_.erase(frame);
}

void MovieClip::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    if (!playing) return;
    // The clip must already be owned by a shared_ptr here, or shared_from_this() throws.
    playingClips().push_back(std::static_pointer_cast<MovieClip>(shared_from_this()));
    if (Stage* on = stage()) on->woke.dispatch();
}

bool MovieClip::anyPlayingOn(const Stage& stage) {
    return std::any_of(playingClips().begin(), playingClips().end(), [&stage](const auto& weak) {
        const auto clip = weak.lock();
        return clip && clip->playing_ && clip->stage() == &stage;
    });
}

void MovieClip::showFrame(int frame) {
    if (frames_.empty()) {
        currentFrame_ = 1;
        return;
    }
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the frame already shown changes nothing and does not run its script again.
    if (frame == currentFrame_) return;
    const auto& wanted = frames_[frame - 1].children;
    // Children the timeline does not know of were added by code; they stay on top.
    auto onTimeline = [this](const DisplayObject* child) {
        for (auto& f : frames_)
            for (auto& c : f.children)
                if (c.get() == child) return true;
        return false;
    };
    std::vector<std::shared_ptr<DisplayObject>> added;
    for (auto& c : children())
        if (!onTimeline(c.get())) added.push_back(c);
    // Backwards, so a removal does not shift the indexes still to be visited.
    for (int i = numChildren() - 1; i >= 0; --i) {
        auto c = getChildAt(i);
        bool keep = std::find(wanted.begin(), wanted.end(), c) != wanted.end();
        if (!keep && onTimeline(c.get())) removeChildAt(i);
    }
    int index = 0;
    for (auto& c : wanted) {
        // With children A, X and wanted A, B, where X was added by code, A stays at 0 and B goes
        // in at 1, leaving X above both.
        if (c->parent() == this && getChildIndex(*c) == index) {
            ++index;
            continue;
        }
        addChildAt(c, std::min(index, numChildren()));
        ++index;
    }
    const auto& placements = frames_[frame - 1].placements;
    for (std::size_t i = 0; i < placements.size() && i < wanted.size(); ++i) {
        wanted[i]->setTransformMatrix(placements[i].matrix);
        wanted[i]->setAlpha(placements[i].alpha);
    }
    currentFrame_ = frame;
    auto script = scripts_.find(frame);
    if (script != scripts_.end()) {
        // A copy, because the script may replace or erase its own entry while it runs.
        auto run = script->second;
        run();
    }
}

void MovieClip::advancePlayingClips(const Stage& stage) {
    auto clips = playingClips();
    playingClips().clear();
    // Strong references keep these clips alive even if a script releases one during the loop.
    std::vector<std::shared_ptr<MovieClip>> alive;
    for (auto& weak : clips) {
        auto clip = weak.lock();
        if (clip && clip->playing_ && std::find(alive.begin(), alive.end(), clip) == alive.end()) {
            alive.push_back(clip);
        }
    }
    // Clips may start or stop others while they advance: keep new entries as well.
    for (auto& clip : alive) playingClips().push_back(clip);
    for (auto& clip : alive) {
        // Checked again because the script of a clip advanced earlier may have stopped this one or
        // moved it off the stage.
        if (!clip->playing_ || clip->stage() != &stage) continue;
        // With 3 frames, 2 leads to 3 and 3 back to 1.
        int next = clip->currentFrame_ >= clip->totalFrames() ? 1 : clip->currentFrame_ + 1;
        clip->showFrame(next);
    }
}

}  // namespace display
