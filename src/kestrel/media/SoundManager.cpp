/*
 * Plays sounds by key through one mixer and decides how loud each may be. Adding a sound makes a
 * record that holds the decoded sound, its latest channel and the settings of its last playback;
 * playSound, the halting methods and the volume methods all work on that record. A playback is
 * heard only while the master switch is on and no group containing its key is off. Silenced sounds
 * keep running at volume 0, and the volume stored in the record is what they return to. Groups
 * refer to sounds by key alone, so a group may name a key that has no record.
 */
#include "kestrel/media/SoundManager.h"

#include "assets/Library.h"
#include "display/LogLine.h"
#include "host/audio/Mixer.h"
#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"
#include "kestrel/media/AssetSoundLibrary.h"
#include "motion/Juggler.h"

#include <algorithm>
#include <cmath>

namespace kestrel {
namespace {

constexpr const char* ErrorLabel = "[SoundManager][Error] ";
// A capped sound's oldest playback makes way over this long: soon gone, yet without a click.
constexpr double VoiceFadeSeconds = 0.03;

// Stands in for a sound that is missing or unreadable, so that its key still gets a record and
// record->sound can be used without a null check.
std::shared_ptr<const host::Sound> silence() {
    return host::Sound::fromSamples({}, 1, host::Mixer::DefaultSampleRate);
}

}  // namespace

// Nothing but Instance can make one, so nothing else can make a manager.
class SoundManager::SingletonLock {};

SoundManager::SoundManager(SingletonLock)
    : mixer_(std::make_shared<host::Mixer>()),
      library_(std::make_shared<AssetSoundLibrary>(std::make_shared<assets::Library>())) {
    // Indexing creates the two groups, switched on and without a cap.
    groups_[DefaultGroup];
    groups_[MusicGroup];
}

// Made at the first call and kept until the program ends, so callbacks may hold `this`.
SoundManager& SoundManager::Instance() {
    static SoundManager instance{SingletonLock{}};
    return instance;
}

// Affects only sounds added afterwards: existing records keep what they were given. With null,
// addLibrarySound treats each class as missing.
void SoundManager::setLibrary(std::shared_ptr<const ISoundLibrary> library) { library_ = std::move(library); }

void SoundManager::logStartsTo(const std::optional<std::filesystem::path>& file) {
    // A fresh stream closes the previous log and clears its error state; without a file the log
    // stays closed.
    startLog_ = std::ofstream();
    if (!file) return;
    startLog_.open(*file, std::ios::app);
    if (!startLog_)
        display::LogLine::of(ErrorLabel, "No se puede escribir el registro de sonidos: ", file->string());
}

void SoundManager::logStart(const SoundRecord& record) {
    // After a failed open, logging stops here. With no file open, the first write fails and later
    // calls stop here too.
    if (!startLog_) return;
    // Flushed at once: the app may be ended at any moment.
    startLog_ << std::llround(motion::Juggler::main().now()) << " " << record.soundClass << std::endl;
}

// False only when the key is taken. A missing class is logged and added as silence, which also
// returns true.
bool SoundManager::addLibrarySound(const std::string& soundClass, const std::string& key,
                                   const std::string& group) {
    // Checked before loading, to spare decoding a file that add would then refuse.
    if (find(key)) return false;
    std::string path = library_ ? library_->soundFile(soundClass) : std::string();
    if (path.empty()) {
        display::LogLine::of(ErrorLabel, "No existe la clase de sonido: ", soundClass);
        return add(silence(), key, group, soundClass);
    }
    return add(load(path, soundClass), key, group, soundClass);
}

bool SoundManager::addSound(std::shared_ptr<const host::Sound> sound, const std::string& key,
                            const std::string& group) {
    return add(sound ? std::move(sound) : silence(), key, group);
}

bool SoundManager::addExternalSound(const std::string& address, const std::string& key,
                                    [[maybe_unused]] double bufferTime, [[maybe_unused]] bool checkPolicyFile,
                                    const std::string& group) {
    if (find(key)) return false;
    const std::string fileScheme = "file://";
    // Dropping the 7 characters of the scheme leaves a plain path. Whatever still contains a
    // scheme separator is not on the device and becomes silence.
    std::string path = address.starts_with(fileScheme) ? address.substr(fileScheme.size()) : address;
    if (path.find("://") != std::string::npos) {
        display::LogLine::of(ErrorLabel, "Solo se pueden cargar sonidos del dispositivo: ", address);
        return add(silence(), key, group);
    }
    return add(load(path, address), key, group);
}

bool SoundManager::add(std::shared_ptr<const host::Sound> sound, const std::string& key,
                       const std::string& group, const std::string& soundClass) {
    if (find(key)) return false;
    auto record = std::make_shared<SoundRecord>();
    record->name = key;
    // The class is what the start log prints; sounds added without one go by their key.
    record->soundClass = soundClass.empty() ? key : soundClass;
    record->sound = std::move(sound);
    // An idle channel from the start, so that volume, position and halting work before the first
    // playback.
    record->channel = std::make_shared<host::SoundChannel>();
    byKey_[key] = record;
    sounds_.push_back(record);
    AddSoundToGroup(key, group);
    return true;
}

std::shared_ptr<const host::Sound> SoundManager::load(const std::string& path, const std::string& what) {
    // Keys whose sounds share a path share one decoded sound. A failed load is not remembered, so
    // the next attempt reads the file again.
    if (auto it = decoded_.find(path); it != decoded_.end()) return it->second;
    auto loaded = host::Sound::load(path);
    if (!loaded.ok()) {
        display::LogLine::of(ErrorLabel, "No se ha podido cargar el sonido: ", what, " (", loaded.reason(),
                             ")");
        return silence();
    }
    decoded_[path] = loaded.value();
    return loaded.value();
}

// An empty group name means the default group, and an unknown one is created switched on. A key
// may belong to several groups but is listed once in each.
void SoundManager::AddSoundToGroup(const std::string& key, const std::string& group) {
    auto& names = groups_[group.empty() ? DefaultGroup : group].soundNames;
    if (std::find(names.begin(), names.end(), key) == names.end()) names.push_back(key);
}

// Replaces the switch and the keys of an existing group, while its cap and current voices stay.
// Channels are not touched, so a sound already playing keeps its volume.
void SoundManager::addGroup(const std::string& group, std::vector<std::string> keys, bool on) {
    auto& replaced = groups_[group];
    replaced.on = on;
    replaced.soundNames = std::move(keys);
}

void SoundManager::setVoiceLimit(const std::string& group, std::size_t limit) {
    auto& capped = groups_[group];
    capped.voiceLimit = limit;
    // Without a cap the voices are only forgotten, not stopped.
    if (limit == 0) capped.voices.clear();
}

// Makes room for a new playback in each capped group that lists the key. With a cap of 2 and A and
// B playing, C stops A and leaves B and C.
void SoundManager::takeVoice(const std::string& key, const std::shared_ptr<host::SoundChannel>& channel) {
    for (auto& [name, group] : groups_) {
        if (group.voiceLimit == 0 ||
            std::find(group.soundNames.begin(), group.soundNames.end(), key) == group.soundNames.end())
            continue;
        auto& voices = group.voices;
        std::erase_if(voices, [](const auto& voice) { return !voice->playing(); });
        // A loop, because the cap may have been lowered: 4 voices under a new cap of 2 lose three,
        // and the new one makes two.
        while (voices.size() >= group.voiceLimit) {
            voices.front()->stop(VoiceFadeSeconds);
            voices.erase(voices.begin());
        }
        voices.push_back(channel);
    }
}

// Groups go on listing the key and the decoded sound stays cached, so adding the sound again is
// cheap and finds its old groups.
void SoundManager::removeSound(const std::string& key) {
    byKey_.erase(key);
    std::erase_if(sounds_, [&](const auto& record) { return record->name == key; });
}

void SoundManager::removeAllSounds() {
    byKey_.clear();
    sounds_.clear();
}

bool SoundManager::playSound(const std::string& key, double volume, double startTime, std::int32_t loops,
                             bool noRestart, double pitch) {
    SoundRecord* record = find(key);
    if (!record) {
        display::LogLine::of(ErrorLabel, "Se ha intentado reproducir sonido que no existe: ", key);
        return false;
    }
    // Stored even while silenced, so that switching the sound on again finds the volume asked for
    // last.
    record->volume = volume;
    record->startTime = startTime;
    record->loops = loops;
    const bool audible = on_ && !silencedByGroups(key);
    // A silenced sound starts all the same, at volume 0, and is in step when the sound comes back.
    const double playbackVolume = audible ? record->volume : 0;
    // A paused sound resumes whatever noRestart says. With noRestart, one that is not paused keeps
    // its channel, and only the stored settings change.
    const bool starts = record->paused || !noRestart;
    if (record->paused) {
        // Repeats of a resumed sound go back to its start time, so that a resumed loop has no seam.
        record->channel = mixer_->play(record->sound, record->position, record->loops, playbackVolume,
                                       record->startTime, pitch);
    } else if (!noRestart) {
        // The playback before goes on to its end: quick repeats of an effect overlap.
        record->channel = mixer_->play(record->sound, record->startTime, record->loops, playbackVolume,
                                       std::nullopt, pitch);
    }
    record->paused = false;
    if (starts) {
        // A silent start takes a voice too, but only audible starts are logged.
        takeVoice(key, record->channel);
        if (audible) logStart(*record);
    }
    return true;
}

// Keeps the position reached, from which playSound resumes.
void SoundManager::halt(SoundRecord& record, double fadeSeconds) {
    record.paused = true;
    record.channel->stop(fadeSeconds);
    record.position = record.channel->position();
}

// Like pauseSound, keeps the position; finishSound is the one that rewinds.
void SoundManager::stopSound(const std::string& key) {
    if (SoundRecord* record = find(key)) halt(*record, host::SoundChannel::VolumeRampSeconds);
}

void SoundManager::pauseSound(const std::string& key) {
    if (SoundRecord* record = find(key)) halt(*record, host::SoundChannel::VolumeRampSeconds);
}

void SoundManager::finishSound(const std::string& key, double fadeSeconds) {
    SoundRecord* record = find(key);
    if (!record) return;
    // A fade still running would give the next playback this one's volume when it ends.
    if (auto fade = record->fade.lock()) fade->kill();
    halt(*record, fadeSeconds);
    // Overwrites the position halt has just saved, so the next playSound resumes from the very
    // beginning.
    record->position = 0;
}

void SoundManager::playAllSounds(bool onlyStoppedByAll) {
    // Walks a copy, so that a change to the list during playback calls cannot upset the loop.
    for (const auto& record : std::vector(sounds_)) {
        if (onlyStoppedByAll) {
            if (!record->pausedByAll) continue;
            record->pausedByAll = false;
        }
        playSound(record->name);
    }
}

void SoundManager::stopAllSounds(bool onlyPlaying) {
    for (const auto& record : sounds_) {
        if (onlyPlaying) {
            if (record->paused) continue;
            // Marks what playAllSounds(true) may bring back. With A playing and B already paused,
            // stopAllSounds(true) marks only A, and B stays paused afterwards. Without onlyPlaying
            // no marks are set.
            record->pausedByAll = true;
        }
        halt(*record, host::SoundChannel::VolumeRampSeconds);
    }
}

void SoundManager::pauseAllSounds(bool onlyPlaying) { stopAllSounds(onlyPlaying); }

// Does nothing while the master switch is off: the target is not stored either.
void SoundManager::fadeSound(const std::string& key, double target, double duration) {
    if (!on_) return;
    SoundRecord* record = find(key);
    if (!record) return;
    const auto& channel = record->channel;
    motion::NumericProperty volume(
        channel, [c = channel.get()] { return c->volume(); },
        [c = channel.get()](double v) { c->setVolume(v); });
    // Music left and come back to within a fade's time would otherwise get the older target
    // written over the newer fade when the older one ends.
    if (auto older = record->fade.lock()) older->kill();
    // The fade moves the channel alone; the stored volume follows when it completes. The record is
    // looked up by key then, so a sound removed meanwhile does no harm.
    record->fade = motion::Juggler::main().to(
        volume, duration, target,
        motion::TweenVars().onComplete([this, key, target] { setSoundVolume(key, target, true); }));
}

void SoundManager::muteAllSounds() {
    for (const auto& record : std::vector(sounds_)) setSoundVolume(record->name, 0);
}

// Returns each channel to its stored volume, except where a group that is off still silences it.
void SoundManager::unmuteAllSounds() {
    for (const auto& record : sounds_) {
        if (record->channel && !silencedByGroups(record->name)) record->channel->setVolume(record->volume);
    }
}

void SoundManager::setSoundVolume(const std::string& key, double volume, bool store) {
    SoundRecord* record = find(key);
    if (!record) return;
    // While silenced the channel stays as it is, but a stored volume is still recorded: storing
    // 0.5 with the switch off is heard once unmuteAllSounds runs.
    if (record->channel && on_ && !silencedByGroups(key)) record->channel->setVolume(volume);
    if (store) record->volume = volume;
}

void SoundManager::setOn(bool on) {
    // Muting and unmuting run while the switch still holds its old value.
    if (on) {
        unmuteAllSounds();
    } else {
        // Muting goes through setSoundVolume, which leaves channels alone once on_ is false;
        // changing on_ first would leave everything audible.
        muteAllSounds();
    }
    on_ = on;
    display::LogLine::of("[SoundManager] on: ", (on ? "true" : "false"));
}

void SoundManager::toggleSound() { setOn(!on_); }

// Returns the group's new state; an unknown group gives false and is not created.
bool SoundManager::toggleSoundGroup(const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return false;
    for (const auto& key : std::vector(it->second.soundNames)) {
        if (it->second.on) {
            setSoundVolume(key, 0);
        } else if (SoundRecord* record = find(key); record && record->channel) {
            // Set directly on the channel, because setSoundVolume would still see this group as
            // off.
            record->channel->setVolume(record->volume);
        }
    }
    // Flipped last, since silencing above works only while the group still counts as on.
    it->second.on = !it->second.on;
    return it->second.on;
}

bool SoundManager::isGroupOn(const std::string& group) const {
    auto it = groups_.find(group);
    return it != groups_.end() && it->second.on;
}

std::vector<std::shared_ptr<const SoundRecord>> SoundManager::sounds() const {
    // The records are shared, so a caller's list outlives removeSound.
    return {sounds_.begin(), sounds_.end()};
}

// The channel's present volume, which may differ from the stored one during a fade or while
// silenced.
double SoundManager::getSoundVolume(const std::string& key) const {
    const SoundRecord* record = find(key);
    return record ? record->channel->volume() : 0;
}

double SoundManager::getSoundPosition(const std::string& key) const {
    const SoundRecord* record = find(key);
    return record ? record->channel->position() : 0;
}

double SoundManager::getSoundDuration(const std::string& key) const {
    const SoundRecord* record = find(key);
    return record ? record->sound->durationMs() : 0;
}

std::shared_ptr<const host::Sound> SoundManager::getSoundObject(const std::string& key) const {
    const SoundRecord* record = find(key);
    return record ? record->sound : nullptr;
}

bool SoundManager::isSoundPaused(const std::string& key) const {
    const SoundRecord* record = find(key);
    return record && record->paused;
}

bool SoundManager::isSoundPausedByAll(const std::string& key) const {
    const SoundRecord* record = find(key);
    return record && record->pausedByAll;
}

std::string SoundManager::toString() const { return "kestrel::SoundManager"; }

// Null for an unknown key. The pointer is not an owner: it is good only until the sound is
// removed.
SoundRecord* SoundManager::find(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second.get();
}

// One group that is off is enough, even if the key is also in groups that are on.
bool SoundManager::silencedByGroups(const std::string& key) const {
    return std::any_of(groups_.begin(), groups_.end(), [&](const auto& entry) {
        const SoundGroup& group = entry.second;
        return !group.on &&
               std::find(group.soundNames.begin(), group.soundNames.end(), key) != group.soundNames.end();
    });
}

}  // namespace kestrel
