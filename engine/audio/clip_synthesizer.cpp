#include "engine/audio/clip_synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Builds one clip from a function of time (seconds) returning a sample in [-1, 1], then
// scales it so that its peak sits at 80 % of full scale.
AudioClip Render(const char* name, double seconds, int rate, const std::function<double(double)>& f) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = rate;
  clip.channels = 1;
  const auto n = static_cast<size_t>(std::lround(seconds * rate));
  std::vector<double> raw(n);
  double peak = 1e-9;
  for (size_t i = 0; i < n; ++i) {
    raw[i] = f(static_cast<double>(i) / rate);
    peak = std::max(peak, std::abs(raw[i]));
  }
  clip.samples.resize(n);
  const double gain = 0.8 * 32767.0 / peak;
  for (size_t i = 0; i < n; ++i) clip.samples[i] = static_cast<int16_t>(std::lround(raw[i] * gain));
  clip.length = static_cast<float>(n) / static_cast<float>(rate);
  return clip;
}

// White noise from a fixed-seed xorshift generator: the same every run.
class Noise {
 public:
  double operator()() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<double>(m_state >> 11) / 4503599627370496.0 - 1.0;  // 2^52 spans [-1, 1)
  }

 private:
  uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

double Sine(double hz, double t) {
  return std::sin(kTwoPi * hz * t);
}
// A short linear fade-in that takes the click out of a sudden start.
double Attack(double t, double seconds) {
  return std::min(1.0, t / seconds);
}
double Decay(double t, double perSecond) {
  return std::exp(-perSecond * t);
}

}  // namespace

std::vector<AudioClip> ClipSynthesizer::BuiltInClips(int rate) {
  std::vector<AudioClip> clips;

  // timer_beep: a clean 1 kHz tone of 0.12 s with a 4 ms attack and a fast decay, the
  // once-a-second tick of the bomb's countdown.
  clips.push_back(Render("timer_beep", 0.12, rate, [](double t) {
    return Attack(t, 0.004) * Decay(t, 25.0) * (Sine(1000, t) + 0.25 * Sine(2000, t));
  }));

  // wire_cut: a snip, i.e. a burst of high-passed noise (the difference of successive
  // samples) dying within 0.15 s, over a short metallic ping at 2.6 kHz.
  {
    auto noise = std::make_shared<Noise>();
    auto last = std::make_shared<double>(0.0);
    clips.push_back(Render("wire_cut", 0.15, rate, [noise, last](double t) {
      const double n = (*noise)();
      const double high = n - *last;
      *last = n;
      return Decay(t, 40.0) * high + 0.4 * Decay(t, 30.0) * Sine(2600, t);
    }));
  }

  // click: a 30 ms tick, a 3 kHz sine and some noise, both gone after a few milliseconds.
  {
    auto noise = std::make_shared<Noise>();
    clips.push_back(Render("click", 0.03, rate,
                           [noise](double t) { return Decay(t, 250.0) * (Sine(3000, t) + 0.5 * (*noise)()); }));
  }

  // switch: a toggle, two clicks 45 ms apart, the second lower (the lever settling).
  {
    auto noise = std::make_shared<Noise>();
    clips.push_back(Render("switch", 0.09, rate, [noise](double t) {
      const double first = Decay(t, 300.0) * (Sine(2500, t) + 0.4 * (*noise)());
      const double t2 = t - 0.045;
      const double second = t2 >= 0 ? 0.8 * Decay(t2, 300.0) * (Sine(1800, t2) + 0.4 * (*noise)()) : 0.0;
      return first + second;
    }));
  }

  // keypad: a key press, a 1.4 kHz tone with its octave, percussive over 90 ms.
  clips.push_back(Render("keypad", 0.09, rate, [](double t) {
    return Attack(t, 0.002) * Decay(t, 45.0) * (Sine(1400, t) + 0.3 * Sine(2800, t));
  }));

  // removal: a part coming off, a 0.5 s downward sweep from 600 to 200 Hz (a rough,
  // clipped sine) under a little breath of noise, fading out.
  {
    auto noise = std::make_shared<Noise>();
    clips.push_back(Render("removal", 0.5, rate, [noise](double t) {
      // Phase of a linear sweep: the integral of the instantaneous frequency.
      const double phase = kTwoPi * (600.0 * t - 400.0 * t * t);
      const double tone = std::clamp(1.6 * std::sin(phase), -1.0, 1.0);
      return Attack(t, 0.01) * (1.0 - t / 0.5) * (tone + 0.15 * (*noise)());
    }));
  }

  // explosion: two seconds of low-passed noise (one-pole filter at roughly 400 Hz) with a
  // slow exponential decay, over a 45 Hz rumble that fades a little faster.
  {
    auto noise = std::make_shared<Noise>();
    auto low = std::make_shared<double>(0.0);
    const double alpha = 1.0 - std::exp(-kTwoPi * 400.0 / rate);
    clips.push_back(Render("explosion", 2.0, rate, [noise, low, alpha](double t) {
      *low += alpha * ((*noise)() - *low);
      return Attack(t, 0.005) * (3.0 * Decay(t, 2.2) * *low + 0.6 * Decay(t, 3.0) * Sine(45, t));
    }));
  }

  // defused: a rising major arpeggio C5, E5, G5, C6, a note every 0.15 s, each a soft
  // sine with an overtone that rings out.
  clips.push_back(Render("defused", 0.9, rate, [](double t) {
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
      const double start = 0.15 * i;
      if (t < start) break;
      const double u = t - start;
      sum += Attack(u, 0.005) * Decay(u, 4.0) * (Sine(notes[i], u) + 0.2 * Sine(2 * notes[i], u));
    }
    return sum;
  }));

  // reward: a coin "ding", E6 and then B6 80 ms later, bright and ringing over 0.6 s.
  clips.push_back(Render("reward", 0.6, rate, [](double t) {
    double sum = Attack(t, 0.002) * Decay(t, 7.0) * Sine(1318.5, t);
    const double u = t - 0.08;
    if (u >= 0) sum += Attack(u, 0.002) * Decay(u, 6.0) * Sine(1975.5, u);
    return sum;
  }));

  // hold: one second of a steady 440 Hz tone with a soft second harmonic and no envelope.
  // A second holds a whole number of cycles, so it loops without a seam, and it is
  // meant to be played looping with its pitch raised while a button is held.
  clips.push_back(Render("hold", 1.0, rate, [](double t) { return Sine(440, t) + 0.2 * Sine(880, t); }));

  // error / wrong: two low buzzes (a 180 Hz square softened by a fifth of its sine) of
  // 0.13 s with a 60 ms gap, the sound of a refused action.
  auto buzz = [](double t) {
    const double u = t < 0.13 ? t : t - 0.19;
    if (u < 0 || u >= 0.13) return 0.0;
    const double square = Sine(180, u) >= 0 ? 1.0 : -1.0;
    return Attack(u, 0.004) * (1.0 - u / 0.13) * (0.8 * square + 0.2 * Sine(180, u));
  };
  clips.push_back(Render("error", 0.32, rate, buzz));
  clips.push_back(Render("wrong", 0.32, rate, buzz));
  return clips;
}

}  // namespace engine
