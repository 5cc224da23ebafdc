/*
 * Loads a clip's frames into memory and lets a timer step through them, repainting at each tick.
 */
#include "controls/Animation.h"

#include "formats/Paths.h"

#include <QFile>
#include <QPainter>

TAnimate::TAnimate(QWidget* parent) : QWidget(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % frames_.size();
        update();
    });
}

bool TAnimate::Play(const QString& stationPath)
{
    // A failed load must leave the timer stopped: a tick over the emptied list would take a
    // remainder by zero.
    timer_.stop();
    frames_.clear();
    frame_ = 0;
    update();

    QFile file(RealPath(stationPath));
    const std::optional<AviClip> clip =
        file.open(QIODevice::ReadOnly) ? AviClip::Parse(file.readAll()) : std::nullopt;
    if (!clip)
        return false;
    // A StopFrame of 3 keeps frames 0 to 2, and a later change waits for the next Play.
    frames_ = clip->frames.mid(0, stopFrame_ > 0 ? stopFrame_ : -1);
    timer_.start(clip->millisecondsPerFrame);
    return true;
}

void TAnimate::paintEvent(QPaintEvent* /*event*/)
{
    if (!frames_.isEmpty())
        QPainter(this).drawImage(rect(), frames_[frame_]);
}
