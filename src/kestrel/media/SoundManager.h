#pragma once

#include "kestrel/media/SoundGroup.h"
#include "kestrel/media/SoundRecord.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {
class Mixer;
class Sound;
}  // namespace host

namespace kestrel {

class ISoundLibrary;

// The one player of the app's sounds. Each sound is registered once under a key and then
// played, stopped, faded or silenced by it; keys belong to groups that can be switched off
// together, and `on` silences everything. A silenced sound still plays, inaudibly, so that it
// can be made audible while it plays. Fades are tweens on the main juggler: they freeze with
// every other tween while the app is in the background.
class SoundManager final {
    class SingletonLock;

public:
    static inline const std::string DefaultGroup = "default";
    static inline const std::string MusicGroup = "music";

    // Only Instance can make the lock, so only Instance can make a manager.
    explicit SoundManager(SingletonLock lock);
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The one manager, made on first use; it lives until the process ends.
    static SoundManager& Instance();

    // Where every sound plays: the output pulls it, a test renders it.
    const std::shared_ptr<host::Mixer>& mixer() const { return mixer_; }
    // Where library sound classes find their files: assets/sounds.json of the asset folder unless
    // another library is given.
    void setLibrary(std::shared_ptr<const ISoundLibrary> library);
    // Appends a line for every sound started where it can be heard: the clock's time in ms and the
    // sound's class name. Runs without a sound card write it all the same. Nothing: no more lines.
    void logStartsTo(const std::optional<std::filesystem::path>& file);

    // Registration: false, changing nothing, when the key is registered already. A sound that
    // cannot be loaded is registered as silence, with a line in the log.
    bool addLibrarySound(const std::string& soundClass, const std::string& key,
                         const std::string& group = DefaultGroup);
    bool addSound(std::shared_ptr<const host::Sound> sound, const std::string& key,
                  const std::string& group = DefaultGroup);
    // The address is a file path or a file:// URL: sounds are decoded whole, so the buffer time
    // and the policy check have nothing to act on.
    bool addExternalSound(const std::string& address, const std::string& key, double bufferTime = 1000,
                          bool checkPolicyFile = false, const std::string& group = DefaultGroup);
    void AddSoundToGroup(const std::string& key, const std::string& group = DefaultGroup);
    void addGroup(const std::string& group, std::vector<std::string> keys, bool on = true);
    // At most `limit` playbacks of the group's keys sound at once: a new one fades the oldest out.
    void setVoiceLimit(const std::string& group, std::size_t limit);
    // Forget the record; a playback goes on, and the groups still list the key.
    void removeSound(const std::string& key);
    void removeAllSounds();

    // `pitch` above 1 plays the sound faster and higher, below 1 slower and lower.
    bool playSound(const std::string& key, double volume = 1, double startTime = 0, std::int32_t loops = 0,
                   bool noRestart = false, double pitch = 1);
    void stopSound(const std::string& key);
    // Fades the sound out over `fadeSeconds` and sends it back to its beginning: the next play
    // starts it afresh, as a continuous sound that follows a gesture is started anew by the next.
    void finishSound(const std::string& key, double fadeSeconds = 0.08);
    void pauseSound(const std::string& key);
    void playAllSounds(bool onlyStoppedByAll = false);
    void stopAllSounds(bool onlyPlaying = true);
    void pauseAllSounds(bool onlyPlaying = true);
    // Over `duration` seconds; at the end `target` becomes the sound's own volume too.
    void fadeSound(const std::string& key, double target = 0, double duration = 1);
    void muteAllSounds();
    void unmuteAllSounds();
    void setSoundVolume(const std::string& key, double volume, bool store = false);

    bool on() const { return on_; }
    void setOn(bool on);
    void toggleSound();
    // Flips the group and returns its new state; a group that does not exist stays so (false).
    bool toggleSoundGroup(const std::string& group);
    bool isGroupOn(const std::string& group) const;

    double defaultVolume() const { return defaultVolume_; }
    void setDefaultVolume(double volume) { defaultVolume_ = volume; }

    // The records in the order of registration.
    std::vector<std::shared_ptr<const SoundRecord>> sounds() const;
    // For a key that is not registered: volume, position and duration 0, both flags false.
    double getSoundVolume(const std::string& key) const;
    double getSoundPosition(const std::string& key) const;
    double getSoundDuration(const std::string& key) const;
    std::shared_ptr<const host::Sound> getSoundObject(const std::string& key) const;
    bool isSoundPaused(const std::string& key) const;
    bool isSoundPausedByAll(const std::string& key) const;

    std::string toString() const;

private:
    bool add(std::shared_ptr<const host::Sound> sound, const std::string& key, const std::string& group,
             const std::string& soundClass = {});
    // Decoded once per file; a file that cannot be read gives silence and a line in the log.
    std::shared_ptr<const host::Sound> load(const std::string& path, const std::string& what);
    SoundRecord* find(const std::string& key) const;
    bool silencedByGroups(const std::string& key) const;
    void halt(SoundRecord& record, double fadeSeconds);
    // Makes room under the voice caps of the key's groups for `channel`, and counts it there.
    void takeVoice(const std::string& key, const std::shared_ptr<host::SoundChannel>& channel);
    void logStart(const SoundRecord& record);

    std::shared_ptr<host::Mixer> mixer_;
    std::shared_ptr<const ISoundLibrary> library_;
    std::map<std::string, std::shared_ptr<const host::Sound>> decoded_;  // by file path
    std::map<std::string, std::shared_ptr<SoundRecord>> byKey_;
    std::vector<std::shared_ptr<SoundRecord>> sounds_;
    std::map<std::string, SoundGroup> groups_;
    std::ofstream startLog_;
    bool on_ = true;
    double defaultVolume_ = 1;
};

}  // namespace kestrel
