// The silent backend: keeps the same voice book-keeping as a real one (pool, stale ids, stealing,
// pause) and lets voices end after their clip's length of Advance time, so code that asks
// whether a sound still plays behaves the same with no sound at all.
#include <algorithm>

#include "engine/audio/backend_factory.h"

namespace eng::audio_internal {
namespace {

// Plays clips on paper only: Play fills a slot in voices_ and hands out an id made of that slot
// and its generation, and later calls go through Find, which turns an id down once the slot is
// free or reused. Time moves only through Advance, which frees one-shots that have reached their
// length and does nothing during a pause. Volumes are accepted and dropped, since nothing here
// depends on them.
class NullBackend : public AudioBackend {
 public:
  explicit NullBackend(int max_voices) : max_voices_(std::max(max_voices, 1)) {}

  AudioBackendKind kind() const override { return AudioBackendKind::kNull; }
  std::string description() const override { return "null backend (silent)"; }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override {
    if (!clip || clip->empty()) return 0;
    size_t index = PickVoice();
    Voice& v = voices_[index];
    // Raising the count before the id is made turns ids of the slot's earlier sound stale. Slot
    // 0's first play gives generation 1 and id 0x100000001.
    ++v.generation;
    v.clip = std::move(clip);
    v.position = 0.0;
    v.loop = params.loop;
    v.started = ++plays_;
    return MakeVoiceId(index, v.generation);
  }

  void Stop(VoiceId id) override {
    if (Voice* v = Find(id)) v->clip.reset();
  }
  bool IsPlaying(VoiceId id) const override { return Find(id) != nullptr; }
  void SetVolume(VoiceId, float) override {}
  void SetLooping(VoiceId id, bool loop) override {
    if (Voice* v = Find(id)) v->loop = loop;
  }
  void StopAll() override {
    for (Voice& v : voices_) v.clip.reset();
  }
  void SetMasterVolume(float) override {}
  void SetPaused(bool paused) override { paused_ = paused; }

  void Advance(float seconds) override {
    // The negated test also turns away NaN, which would otherwise stick in the positions.
    if (paused_ || !(seconds > 0.f)) return;
    for (Voice& v : voices_) {
      if (!v.clip) continue;
      v.position += seconds;
      // With a length of 0.5, two steps of 0.25 end a one-shot. A loop's position is not wrapped,
      // so a loop switched off after passing its length ends at the next Advance.
      if (!v.loop && v.position >= v.clip->length()) v.clip.reset();
    }
  }

  AudioStats stats() const override {
    AudioStats s;
    for (const Voice& v : voices_) s.voices_playing += v.clip != nullptr;
    return s;
  }

 private:
  struct Voice {
    uint32_t generation = 0;
    std::shared_ptr<const AudioClip> clip;  // null: free
    double position = 0.0;
    bool loop = false;
    uint64_t started = 0;
  };

  const Voice* Find(VoiceId id) const {
    const int64_t slot = VoiceSlot(id);
    if (slot < 0 || slot >= int64_t(voices_.size())) return nullptr;
    const Voice& v = voices_[size_t(slot)];
    return v.clip && v.generation == VoiceGeneration(id) ? &v : nullptr;
  }
  Voice* Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const NullBackend*>(this)->Find(id));
  }

  size_t PickVoice() {
    for (size_t i = 0; i < voices_.size(); ++i)
      if (!voices_[i].clip) return i;
    if (int(voices_.size()) < max_voices_) {
      voices_.emplace_back();
      return voices_.size() - 1;
    }
    size_t best = 0;
    for (size_t i = 1; i < voices_.size(); ++i) {
      const Voice& a = voices_[i];
      const Voice& b = voices_[best];
      // A one-shot is taken before a loop, then the older start wins: among a loop started 1st and
      // one-shots started 5th and 3rd, the 3rd goes.
      if (a.loop != b.loop ? !a.loop : a.started < b.started) best = i;
    }
    return best;
  }

  std::vector<Voice> voices_;
  int max_voices_;
  uint64_t plays_ = 0;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend(const AudioOptions& options) {
  return std::make_unique<NullBackend>(options.max_voices);
}

}  // namespace eng::audio_internal
