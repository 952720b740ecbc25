#pragma once
// The speed window's picture: the last 28 receive and send speeds as bars
// above and below the middle band, and the connection time in LCD digits.
#include "core/dialup/traffic_sample.h"

#include <QImage>
#include <array>
#include <cstdint>

namespace nb {

class CSpeedGraph {
public:
    static constexpr int kBars = 28;
    // Kilobytes per second of a full bar; the picture names it as its scale.
    static constexpr int kFullSpeed = 19;
    static constexpr int kSize = 110;

    CSpeedGraph();

    void ClearGraph();
    // The oldest sample goes once all 28 places are filled.
    void AddSample(const SpeedInfo& info);

    int count() const { return count_; }
    std::int32_t receive(int i) const { return receive_[i]; }
    std::int32_t send(int i) const { return send_[i]; }
    std::int32_t connectedTime() const { return connectedTime_; }

    // Pixels of a bar for a speed in kilobytes per second: 19 and above fill all 36.
    static int BarHeight(std::int32_t speed);
    QImage Draw() const;

private:
    std::array<std::int32_t, kBars> receive_{};
    std::array<std::int32_t, kBars> send_{};
    int count_ = 0;
    std::int32_t connectedTime_ = 0;
    QImage background_;
    QImage receiveBar_;
    QImage sendBar_;
    std::array<QImage, 11> glyphs_;  // "0".."9" and ":"
};

} // namespace nb
