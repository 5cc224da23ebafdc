#pragma once

#include "platform/AviClip.h"

#include <QTimer>
#include <QWidget>

/// Plays an uncompressed AVI clip in a loop, stretched to the control's size.
class TAnimate : public QWidget {
    Q_OBJECT
    /// The last frame played, counted from 1; 0 for all.
    Q_PROPERTY(int StopFrame MEMBER stopFrame_)

public:
    explicit TAnimate(QWidget* parent);

    /// False, and an empty control, when the file is missing or no such clip.
    bool Play(const QString& stationPath);

    qsizetype FrameCount() const { return frames_.size(); }
    /// Counted from 0.
    qsizetype CurrentFrame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QImage> frames_;
    qsizetype frame_ = 0;
    int stopFrame_ = 0;
    QTimer timer_;
};
